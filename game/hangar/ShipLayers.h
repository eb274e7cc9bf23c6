#pragma once
// The ship collection screens, laid out but not in play: nothing opens the
// list or the detail screen, and nothing adds to the owned ships.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/MonoSingleton.h"
#include "game/hangar/HangarRecords.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class PrefabAsset;
class Transform;
}  // namespace engine

namespace game {

class ShipLayer : public BaseLayer {
public:
    static constexpr const char* ShipGridPath = "Prefabs/UI/ShipLayer/ShipGrid";

    engine::Ref<engine::Button> fetterBt;
    engine::Ref<engine::Button> shipBt;
    engine::Ref<engine::Button> qualityBt;
    engine::Ref<engine::Transform> shipContent;
    engine::Ref<engine::Transform> fetterContent;
    std::shared_ptr<engine::PrefabAsset> shipGridTemplate;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override {}

    void ShowShipContent();
    void ShowFetterContent();
    void UpdateShipContent();
    void UpdateFetterContent() {}
    static void ToggleBt(engine::Button* button, bool isOn);

    void OnCloseBtClick();
    void OnShipBtClick();
    void OnFetterBtClick();
    void OnQualityBtClick();
};

class ShipInfoLayer : public BaseLayer {
public:
    ShipInfo info;

    void InitProperty() override;
    // A parameter that is not a ShipInfo keeps the previous one.
    void OnShow(const std::any& obj) override;
    void OnHide() override {}
    void OnCloseBtClick();
    void OnLevelUpBtClick();
    void OnRiseStarBtClick();
};

class ShipRiseStarLayer : public BaseLayer {
public:
    ShipInfo info;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override {}
    void OnCloseBtClick();
    void OnRiseStarBtClick();
};

// A card of the ship list; what it shows is not settled.
class ShipGrid : public engine::Behaviour {
public:
    void Init() {}
    void Show(const ShipInfo&) {}
};

class ShipManager : public MonoSingleton<ShipManager> {};

}  // namespace game
