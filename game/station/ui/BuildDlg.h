#pragma once
// The build list: four tabbed views, one per station area, each a column of
// build panels ordered by their keys; and the small dialog that announces a
// finished build, upgrade or repair.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/BuildingRows.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
class PrefabAsset;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BuildGrid;
class DlgBg;

enum class BuildViewEnum : int32_t { MetalView = 0, LiveView = 1, ShipView = 2, TechnologyView = 3 };

class BuildDlgView : public engine::Behaviour {
public:
    static constexpr const char* GridPath = "Prefabs/UI/Dlg/BuildDlg/BuildGrid.prefab";

    SpaceEnum spaceEnum = SpaceEnum::MetalSpace;
    std::shared_ptr<engine::PrefabAsset> gridTemplate;
    bool isCreatGrid = false;
    engine::Ref<engine::Transform> content;
    std::vector<engine::Ref<BuildGrid>> gridList;
    std::vector<std::shared_ptr<BuildingConfigData>> dataList;
    // An update came before the cell template: it runs when the template does.
    bool isWaitingTemplate = false;

    void Init(SpaceEnum space);
    void SetGridTemplate();
    // Before the cell template has come nothing is created; the next update tries again.
    void UpdateGrids();
    void CreatAllGrids();
};

class BuildDlg : public BaseLayer {
public:
    engine::Ref<BuildDlgView> metalView;
    engine::Ref<BuildDlgView> liveView;
    engine::Ref<BuildDlgView> shipView;
    engine::Ref<BuildDlgView> technologyView;
    engine::Ref<DlgBg> dlgBg;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnCloseBt();
    // Every view, metal, live, ship, technology.
    void UpdateGrids();
};

class ChooseToggle : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> showView;
    BuildViewEnum viewEnum = BuildViewEnum::MetalView;

    void VisitFields(engine::Visitor& v) override;
    void Awake() override;
    void Start() override;
    void OnValueChanged(bool value);
};

class BuildCompleteDlg : public BaseLayer {
public:
    engine::Ref<engine::Transform> bg;
    engine::Ref<engine::Image> machineImage;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descText;
    engine::Ref<engine::Text> nameText;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
};

}  // namespace game
