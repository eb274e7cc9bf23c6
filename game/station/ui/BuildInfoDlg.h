#pragma once
// The building info dialog: name, level and icon, a content part comparing
// the current level with the next, and the build, cancel, finish-now and
// acknowledge buttons. The full view comes from the build panel; the
// current-level view comes a second after a completion and only acknowledges.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/config/BuildingRows.h"
#include "game/core/Callback.h"
#include "game/station/ConstructInfo.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BaseBuildInfoContent;

struct BuildInfoDlgParam {
    // The current-level view (after a completion) rather than the full one.
    bool isOnlyCurLevel = false;
    std::shared_ptr<BuildingConfigData> data;
    // Run once the dialog has been hidden; may be empty.
    Action callBack;
};

class BuildInfoDlg : public BaseLayer {
public:
    // The current-level view waits this long after it is asked for.
    static constexpr float kCurLevelDelay = 1;

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Button> closeBt;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> buildBt;
    engine::Ref<engine::Text> buildBtText;
    engine::Ref<engine::Button> cancelBt;
    engine::Ref<engine::Button> immediatelyBt;
    engine::Ref<engine::Button> knowBt;
    engine::Ref<engine::Text> diamondText;
    std::shared_ptr<BuildingConfigData> data;
    std::shared_ptr<ConstructInfo> info;
    bool isMaxLevel = false;
    engine::Ref<engine::Transform> content;
    std::map<MachineType, engine::Ref<BaseBuildInfoContent>> contentDictionary;
    // Null for a building without a content (the big farm).
    engine::Ref<BaseBuildInfoContent> curContent;
    // The argument of the current showing, kept from OnShow on.
    std::optional<BuildInfoDlgParam> showParam;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    float ShowAni() override;
    float HideAni() override;

    void UpdateImmediatelyBtText(int32_t num);
    void HideBts();
    void SetData(const std::shared_ptr<BuildingConfigData>& buildingConfigData);
    void UpdateDlg(bool isOnlyCurLevel);
    void UpdateTitleText(bool);
    void UpdateIcon(bool);
    void UpdateContent(bool isOnlyCurLevel);
    // Creates the content of a machine type from its template; null when
    // the type has none or the template is missing.
    BaseBuildInfoContent* AddContent(MachineType buildEnum);
    void ShowBts(bool isOnlyCurLevel, float rate);

    void OnBuildBtClick();
    void OnCancelBtClick();
    void OnImmediatelyBtClick();
    void OnCloseBtClick();
    void OnKnowBtClick();

private:
    // Bumped by every show and hide: a delayed show of an earlier showing is dropped.
    uint32_t showSerial = 0;
    void ShowNow(const BuildInfoDlgParam& p);
};

}  // namespace game
