#pragma once
// The spaceman list: one item per spaceman with portrait and state, the
// selected one's properties, unlock text and 3D figure; and the two small
// dialogs that only close.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "game/station/RoleData.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ResTopLayer;

class PropertyPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> sexImg;
    engine::Ref<engine::Image> qualityImg;
    engine::Ref<engine::Text> qualityText;
    engine::Ref<engine::Text> explainText;
    engine::Ref<engine::Text> bloodText;
    engine::Ref<engine::Text> staminaText;
    engine::Ref<engine::Text> atkText;

    void Init();
    void Show(const SpacemanInfo& spacemanInfo);
};

class RoleGrid : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Image> roleImg;
    engine::Ref<engine::Text> roleText;
    engine::Ref<engine::Transform> mask;
    bool isReviving = false;
    int32_t reviveCountDown = 0;
    float timer = 0;

    const std::shared_ptr<SpacemanInfo>& Info() const { return info; }
    void SetInfo(std::shared_ptr<SpacemanInfo> value) { info = std::move(value); }

    void Init(std::shared_ptr<SpacemanInfo> spacemanInfo);
    // Re-reads the record: portrait and state text.
    void UpdateGrid();
    void OnSelect();
    void OnNotSelect();
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Update() override;

private:
    std::shared_ptr<SpacemanInfo> info;
    void SetText(const std::string& text);
};

class RoleDlg : public BaseLayer {
public:
    engine::Ref<ResTopLayer> resTopLayer;
    engine::Ref<engine::Text> unlockText;
    std::vector<engine::Ref<RoleGrid>> gridList;
    engine::Ref<engine::Transform> content;
    int32_t selectIdx = 0;
    engine::Ref<PropertyPanel> propertyPanel;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;

    // Builds the items on the first call, then refreshes them and reselects.
    void UpdateGrids();
    void SelectGrid(RoleGrid* grid);
    void OnGoBtClick();
    void OnCloseBtClick();
};

class EmployDlg : public BaseLayer {
public:
    void InitProperty() override;
    void OnCloseBtClick();
};

class FetterLayer : public BaseLayer {
public:
    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void OnCloseBtClick();
    void OnUpBtClick();
};

}  // namespace game
