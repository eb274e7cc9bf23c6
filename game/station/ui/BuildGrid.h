#pragma once
// The build and upgrade panel of one station building: icon, name and level,
// the content block of its machine type and the action buttons (details,
// build or upgrade, cancel, finish now, repair, cancel repair, close).
//
//   grid->Init(true);            // a panel of its own, not a build-list cell
//   grid->SetData(row);          // the building must exist in the build manager
//   grid->UpdateGrid();
//   grid->Show();

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/BuildingRows.h"
#include "game/core/Callback.h"
#include "game/station/ConstructInfo.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BaseBuildUIContent;
class BaseLayer;

// A dialog that holds one panel; the panel's closing step closes it.
class BuildGridHost {
public:
    virtual ~BuildGridHost() = default;
    virtual void OnCloseBtn() = 0;
};

class BuildGrid : public engine::Behaviour {
public:
    static constexpr const char* TechnologyContentPath = "Prefabs/UI/Dlg/BuildDlg/Content/TechnologyContent";
    static constexpr const char* CommonContentPath = "Prefabs/UI/Dlg/BuildDlg/Content/CommonContent";

    engine::Ref<engine::Button> buildBt;
    engine::Ref<engine::Button> infoBt;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> nameLevelText;
    engine::Ref<engine::Button> cancelBt;
    engine::Ref<engine::Button> immediatelyBuildBt;
    engine::Ref<engine::Button> repairBt;
    engine::Ref<engine::Button> cancelRepairBt;
    engine::Ref<engine::Button> closeBt;
    engine::Ref<engine::Text> buildBtText;
    engine::Ref<engine::Text> diamondText;
    engine::Ref<engine::Image> lockImg;
    engine::Ref<engine::Transform> content;
    std::shared_ptr<BuildingConfigData> data;
    std::shared_ptr<ConstructInfo> info;
    bool isInMainLayer = false;
    bool isMaxLevel = false;
    engine::Ref<BaseLayer> dlg;
    std::map<MachineType, engine::Ref<BaseBuildUIContent>> contentDictionary;
    engine::Ref<BaseBuildUIContent> curContent;

    void Init(bool isInMain);
    void SetData(std::shared_ptr<BuildingConfigData> buildingConfigData);
    void UpdateGrid();
    int32_t GetOrder();
    void Show();
    void Hide(bool isImmediately, Action callBack);
    void UpdateImmediatelyBtText(int32_t diamondNum);
    void HideBts();
    void ShowBts(float rate);
    void ShowLockImg();
    void HideLockImg();
    bool CheckDlgIsNull();

    void OnInfoBtClick();
    void OnBuildBtClick();
    void OnCancelBtClick();
    void OnImmediatelyBtClick();
    void OnRepairBtClick();
    void OnCancelRepairBtClick();
    void OnCloseBtClick();

    // The sprite name the icon shows for the bound building.
    std::string IconName() const;

private:
    void UpdateIcon();
    void UpdateNameLevelText();
    BaseBuildUIContent* AddContent(const std::string& className, const std::string& path, MachineType buildEnum);
    // After details, cancel and finish now: the host closes, or the panel.
    void CloseStep();
    class BaseBuilding* Building() const;
    bool HasRecord() const;
};

}  // namespace game
