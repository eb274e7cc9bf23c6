/*
 * Draws the map's resource bar and opens the purchase dialog for the two resources that can be
 * topped up. InitProperty finds the texts and subscribes to the stamina and ticket events, which
 * then redraw their own text. The star text has no event here, so it changes only when UpdateStar
 * is called, by OnShow or from outside. OnDestroy ends the subscriptions.
 */
#include "game/exploration/LevelDlgs.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserConst.h"
#include "game/core/UserData.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelTopLayer);

void LevelTopLayer::InitProperty() {
    engine::Transform* root = transform();
    starText = Extension::CsGetComponent<engine::Text>(root, "Star/Text");
    staminaText = Extension::CsGetComponent<engine::Text>(root, "Stamina/NumText");
    sweepTicketText = Extension::CsGetComponent<engine::Text>(root, "SweepTicket/NumText");
    if (auto* bt = Extension::CsGetComponent<engine::Button>(root, "Stamina/AddBt"))
        bt->onClick().AddListener(this, [this] { OnAddStaminaBtClick(); });
    if (auto* bt = Extension::CsGetComponent<engine::Button>(root, "SweepTicket/AddBt"))
        bt->onClick().AddListener(this, [this] { OnAddSweepBtClick(); });
    // Guards against a second subscription, which would leave a handler behind once OnDestroy has
    // removed one.
    if (mBound) return;
    EventManager* em = EventManager::Instance();
    em->AddEvent(UserConst::UpdateStamina, this, &LevelTopLayer::OnUpdateStamina);
    em->AddEvent(UserConst::UpdateSweepTicket, this, &LevelTopLayer::OnUpdateSweepTicket);
    mBound = true;
}

void LevelTopLayer::OnDestroy() {
    // A bar destroyed before InitProperty ran has nothing to remove.
    if (!mBound) return;
    mBound = false;
    EventManager* em = EventManager::Instance();
    em->DelEvent(UserConst::UpdateStamina, this, &LevelTopLayer::OnUpdateStamina);
    em->DelEvent(UserConst::UpdateSweepTicket, this, &LevelTopLayer::OnUpdateSweepTicket);
}

void LevelTopLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Fills the texts at once, since the events report only later changes.
    OnUpdateStamina();
    OnUpdateSweepTicket();
    // The map opens first and, the first time, before this bar is made.
    UpdateStar();
}

void LevelTopLayer::UpdateStar() {
    engine::Text* text = starText.get();
    if (!text) return;
    const LevelMap* map = UIManager::Instance()->GetLayer<LevelMap>();
    // Without a map layer the text reads "0/0"; with one it might read "12/45".
    const int32_t cur = map ? map->GetCurStarNum() : 0;
    const int32_t max = map ? map->GetMaxStarNum() : 0;
    text->SetText(std::to_string(cur) + "/" + std::to_string(max));
}

void LevelTopLayer::OnUpdateStamina() {
    const UserData* user = UserData::Instance();
    if (engine::Text* text = staminaText.get())
        text->SetText(std::to_string(user->stamina) + "/" + std::to_string(user->maxStamina));
}

void LevelTopLayer::OnUpdateSweepTicket() {
    if (engine::Text* text = sweepTicketText.get()) text->SetText(std::to_string(UserData::Instance()->sweepTicket));
}

void LevelTopLayer::OnAddStaminaBtClick() {
    SoundManager::Instance()->Play("Button");
    AddGoodsClass args;
    // The resource set here tells the shared AddGoodsLayer what to offer; the ticket button
    // differs only in this value.
    args.resEnum = ResEnum::Stamina;
    UIManager::Instance()->ShowLayer<AddGoodsLayer>(args);
}

void LevelTopLayer::OnAddSweepBtClick() {
    SoundManager::Instance()->Play("Button");
    AddGoodsClass args;
    args.resEnum = ResEnum::SweepTicket;
    UIManager::Instance()->ShowLayer<AddGoodsLayer>(args);
}

}  // namespace game
