/*
 * Moves the combat tutorial on when its monster dies, and drives a small HUD with an ore counter,
 * a hull bar and a little map. MonsterDieGuide polls the monster's health each frame and calls the
 * guide once. LevelGuideLayer subscribes to the hull event in InitProperty, resets its display in
 * OnShow, and runs the little map's updating only between OnShow and OnHide.
 */
#include "game/exploration/LevelGuideLayer.h"

#include <algorithm>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/exploration/ButtleGuide.h"
#include "game/exploration/LittleMap.h"
#include "game/exploration/MonsterPropertyKinds.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/RiskShipManager.h"
#include "game/ui/Extension.h"

namespace game {

ENGINE_REGISTER_CLASS(MonsterDieGuide);
ENGINE_REGISTER_CLASS(LevelGuideLayer);

void MonsterDieGuide::Start() {
    studProperty = GetComponent<StudProperty>();
    // The guide is expected on the object two levels above the monster. With a shorter parent
    // chain the reference stays null, and Update then does nothing beyond marking itself done.
    engine::Transform* parent = transform()->parent();
    engine::Transform* root = parent ? parent->parent() : nullptr;
    buttleGuide = root ? root->gameObject()->GetComponent<ButtleGuide>() : nullptr;
}

void MonsterDieGuide::Update() {
    StudProperty* property = studProperty.get();
    if (mDone || !property || property->blood > 0) return;
    // Set before the guide is called, so the step cannot be repeated on the frames after the
    // death.
    mDone = true;
    if (ButtleGuide* guide = buttleGuide.get()) {
        guide->TargetOver();
        guide->Guide4();
    }
}

void LevelGuideLayer::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    metalText = Extension::CsGetComponent<engine::Text>(root, "Top/Metal/Text");
    bloodImg = Extension::CsGetComponent<engine::Image>(root, "Top/Blood/BloodImg");
    LittleMap = Extension::CsGetComponent<game::LittleMap>(root, "LittleMap");
    if (game::LittleMap* map = LittleMap.get()) map->Init();
    // Registered with the First order value; OnDestroy must remove the same event and method pair.
    EventManager::Instance()->AddEvent(RiskEvent::EventUpdateShipBlood, this, &LevelGuideLayer::UpdateBloodImg,
                                       EventOrderEnum::First);
    mBound = true;
}

void LevelGuideLayer::OnDestroy() {
    if (!mBound) return;
    mBound = false;
    EventManager::Instance()->DelEvent(RiskEvent::EventUpdateShipBlood, this, &LevelGuideLayer::UpdateBloodImg);
}

void LevelGuideLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    hasGetMetal = 0;
    UpdateMetalText();
    UpdateBloodImg();
    // The hull bar gets its value but starts hidden; it appears when UpdateBloodImgActive(true) is
    // called.
    UpdateBloodImgActive(false);
    if (game::LittleMap* map = LittleMap.get()) map->StarUpdateMap();
}

void LevelGuideLayer::OnHide() {
    BaseLayer::OnHide();
    if (game::LittleMap* map = LittleMap.get()) map->StopUpdateMap();
}

void LevelGuideLayer::UpdateMetalText() {
    if (engine::Text* text = metalText.get()) text->SetText(std::to_string(hasGetMetal));
}

void LevelGuideLayer::AddCollectMetal(int32_t addNum) {
    hasGetMetal += addNum;
    UpdateMetalText();
}

void LevelGuideLayer::UpdateBloodImg() {
    engine::Image* img = bloodImg.get();
    engine::GameObject* ship = RiskShipManager::Instance()->CurShip.get();
    RiskShip* riskShip = ship ? ship->GetComponent<RiskShip>() : nullptr;
    // The fill is a share from 0 to 1, so a rate of 1.2 draws a full bar and a negative one an
    // empty bar. With no current ship the bar keeps its last fill.
    if (img && riskShip) img->SetFillAmount(std::clamp(riskShip->GetBloodRate(), 0.0f, 1.0f));
}

void LevelGuideLayer::UpdateBloodImgActive(bool shown) {
    if (engine::Image* img = bloodImg.get()) img->gameObject()->SetActive(shown);
}

void LevelGuideLayer::HideMapStarMonster() {
    // Stars and monsters are hidden together but come back separately, through ShowMapStar and
    // ShowMapMonster.
    if (game::LittleMap* map = LittleMap.get()) {
        map->UpdateStarsActive(false);
        map->UpdateMonstersActive(false);
    }
}

void LevelGuideLayer::ShowMapMonster() {
    if (game::LittleMap* map = LittleMap.get()) map->UpdateMonstersActive(true);
}

void LevelGuideLayer::ShowMapStar() {
    if (game::LittleMap* map = LittleMap.get()) map->UpdateStarsActive(true);
}

}  // namespace game
