/*
 * Drives the ship list with its two tabs, the detail page of one ship and the star-raising page.
 * The list builds cards from ShipData and reuses them on later shows. The selected ship travels as
 * a ShipInfo value: the detail page stores the one it was shown with and hands it on to the star
 * page. Buttons are found by child name in InitProperty, so those names must match the prefab.
 */
#include "game/hangar/ShipLayers.h"

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipLayer);
ENGINE_REGISTER_CLASS(ShipInfoLayer);
ENGINE_REGISTER_CLASS(ShipRiseStarLayer);
ENGINE_REGISTER_CLASS(ShipGrid);
ENGINE_REGISTER_CLASS(ShipManager);

namespace {
// Null when the child is missing or carries no Button, so callers must test the result.
engine::Button* ShipLayerButton(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}
// Connects a child button to a member function of the layer. A missing button is skipped, leaving
// the other buttons working. The layer is also passed as the listener's owner, and the lambda
// holds it as a plain pointer, so the connection must not outlive the layer.
template <class L>
void BindShipButton(L* layer, const char* path, void (L::*handler)()) {
    if (engine::Button* b = ShipLayerButton(layer->transform(), path))
        b->onClick().AddListener(layer, [layer, handler] { (layer->*handler)(); });
}
void ShipButtonSound() { SoundManager::Instance()->Play("Button"); }
}  // namespace

// ---- the ship list ----

void ShipLayer::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    // These three are kept as members because switching tabs changes their look or hides them; the
    // close button needs only its handler.
    fetterBt = ShipLayerButton(root, "FetterBt");
    shipBt = ShipLayerButton(root, "ShipBt");
    qualityBt = ShipLayerButton(root, "QualityBt");
    shipContent = engine::Ref<engine::Transform>(root->Find("ShipContent"));
    fetterContent = engine::Ref<engine::Transform>(root->Find("FetterContent"));
    BindShipButton(this, "CloseBt", &ShipLayer::OnCloseBtClick);
    BindShipButton(this, "FetterBt", &ShipLayer::OnFetterBtClick);
    BindShipButton(this, "ShipBt", &ShipLayer::OnShipBtClick);
    BindShipButton(this, "QualityBt", &ShipLayer::OnQualityBtClick);
}

void ShipLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Each opening starts on the ship tab, whichever tab was open last, and refreshes the cards
    // from the current data.
    ShowShipContent();
}

void ShipLayer::ShowShipContent() {
    if (shipContent) shipContent->gameObject()->SetActive(true);
    if (qualityBt) qualityBt->gameObject()->SetActive(true);
    if (fetterContent) fetterContent->gameObject()->SetActive(false);
    ToggleBt(shipBt.get(), true);
    ToggleBt(fetterBt.get(), false);
    UpdateShipContent();
}

// The mirror of ShowShipContent. The two must set the same objects, or something from one tab
// would stay visible on the other; the quality button belongs to the ship tab.
void ShipLayer::ShowFetterContent() {
    if (fetterContent) fetterContent->gameObject()->SetActive(true);
    if (shipContent) shipContent->gameObject()->SetActive(false);
    if (qualityBt) qualityBt->gameObject()->SetActive(false);
    ToggleBt(shipBt.get(), false);
    ToggleBt(fetterBt.get(), true);
    UpdateFetterContent();
}

// Lights the selected tab and lifts its label, from -7.3 to -3 in local height. Both positions are
// absolute, so repeated calls don't add up.
void ShipLayer::ToggleBt(engine::Button* button, bool isOn) {
    if (!button) return;
    engine::Transform* root = button->transform();
    if (engine::Transform* on = root->Find("OnImg")) on->gameObject()->SetActive(isOn);
    if (engine::Transform* text = root->Find("Text")) text->SetLocalPosition(isOn ? glm::vec3(0, -3, 0) : glm::vec3(0, -7.3f, 0));
}

void ShipLayer::UpdateShipContent() {
    engine::Transform* list = shipContent.get();
    if (!list) return;
    const auto& ships = ShipData::Instance()->shipInfoList;
    if (ships.empty()) return;
    // Loaded once and kept for later shows; if the load fails, the next refresh tries again.
    if (!shipGridTemplate) shipGridTemplate = engine::Resources::Load<engine::PrefabAsset>(ShipGridPath);
    if (!shipGridTemplate || !shipGridTemplate->prefab) return;
    // Adds only the missing cards: with three present and five ships, two are made, and a second
    // show makes none. Each card is created under the list, which raises childCount and ends the
    // loop; a failed creation returns instead of looping forever.
    while (list->childCount() < static_cast<int32_t>(ships.size())) {
        engine::GameObject* go = engine::Instantiate(*shipGridTemplate->prefab, list);
        if (!go) return;
        go->AddComponent<ShipGrid>()->Init();
    }
    // Card and ship are paired by position, so the list's child order must follow shipInfoList. A
    // child without a ShipGrid is skipped but still uses up its position.
    for (size_t i = 0; i < ships.size(); ++i)
        if (auto* card = list->GetChild(static_cast<int32_t>(i))->gameObject()->GetComponent<ShipGrid>())
            card->Show(ships[i]);
}

// The resource bar is hidden along with the list, and the main layer is brought back so that the
// player is not left without a screen.
void ShipLayer::OnCloseBtClick() {
    ShipButtonSound();
    UIManager* ui = UIManager::Instance();
    ui->HideLayer<ShipLayer>();
    ui->HideLayer<ResTopLayer>();
    ui->ShowLayer<MainLayer>();
}

void ShipLayer::OnShipBtClick() {
    ShipButtonSound();
    ShowShipContent();
}

void ShipLayer::OnFetterBtClick() {
    ShipButtonSound();
    ShowFetterContent();
}

void ShipLayer::OnQualityBtClick() { ShipButtonSound(); }

// ---- the ship detail ----

void ShipInfoLayer::InitProperty() {
    BaseLayer::InitProperty();
    BindShipButton(this, "CloseBt", &ShipInfoLayer::OnCloseBtClick);
    BindShipButton(this, "LevelUpBt", &ShipInfoLayer::OnLevelUpBtClick);
    BindShipButton(this, "RiseStarBt", &ShipInfoLayer::OnRiseStarBtClick);
}

void ShipInfoLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Keeps its own copy, so the page does not depend on the caller's object. An argument of
    // another type, or none, leaves the previous ship in place.
    if (const auto* ship = std::any_cast<ShipInfo>(&obj)) info = *ship;
}

void ShipInfoLayer::OnCloseBtClick() {
    ShipButtonSound();
    UIManager::Instance()->HideLayer<ShipInfoLayer>();
}

void ShipInfoLayer::OnLevelUpBtClick() { ShipButtonSound(); }

void ShipInfoLayer::OnRiseStarBtClick() {
    ShipButtonSound();
    // The star page opens above this one, which is not hidden, and must be given exactly a
    // ShipInfo, since its cast accepts no other type.
    UIManager::Instance()->ShowLayer<ShipRiseStarLayer>(info);
}

// ---- star raising ----

void ShipRiseStarLayer::InitProperty() {
    BaseLayer::InitProperty();
    BindShipButton(this, "CloseBt", &ShipRiseStarLayer::OnCloseBtClick);
    BindShipButton(this, "RiseStarBt", &ShipRiseStarLayer::OnRiseStarBtClick);
}

void ShipRiseStarLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Works on a second copy, so a change made to it here would not reach the detail page's info.
    if (const auto* ship = std::any_cast<ShipInfo>(&obj)) info = *ship;
}

void ShipRiseStarLayer::OnCloseBtClick() {
    ShipButtonSound();
    UIManager::Instance()->HideLayer<ShipRiseStarLayer>();
}

void ShipRiseStarLayer::OnRiseStarBtClick() { ShipButtonSound(); }

}  // namespace game
