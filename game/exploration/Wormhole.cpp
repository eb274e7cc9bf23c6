/*
 * Handles what happens when the ship touches a copper pickup or the exit. Both handlers filter the
 * collider through IsShip and destroy their own object at the end; the pickup pays into GameMgr,
 * while the exit goes through the current level and its guide.
 */
#include "game/exploration/Wormhole.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/exploration/ButtleGuide.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/RiskShipManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseGoods);
ENGINE_REGISTER_CLASS(CopperMine);
ENGINE_REGISTER_CLASS(BaseTrap);
ENGINE_REGISTER_CLASS(Wormhole);

namespace {

// A null collider counts as not the ship, so the handlers may use the collider after this test.
bool IsShip(const engine::Collider* c) { return c && c->gameObject()->CompareTag("Ship"); }

}  // namespace

void CopperMine::VisitFields(engine::Visitor& v) {
    BaseGoods::VisitFields(v);
    v("copperCount", copperCount);
}

void CopperMine::OnTriggerEnter(engine::Collider* other) {
    if (!IsShip(other)) return;
    GameMgr::Instance()->UpdateCopper(copperCount);
    engine::Object::Destroy(gameObject());
}

void Wormhole::OnTriggerEnter(engine::Collider* other) {
    if (!IsShip(other) || isShipEnter) return;
    // Set before any other work, so a further ship collider entering does not win the level twice.
    isShipEnter = true;
    // May be null; the ship is still moved, the sound played and the wormhole destroyed then.
    Level* level = LevelManager::Instance()->CurLevel.get();
    if (level)
        if (ButtleGuide* guide = level->GetComponent<ButtleGuide>()) guide->TargetOver();
    // The ship is the object of the collider's rigidbody.
    engine::Rigidbody* body = other->attachedRigidbody();
    (body ? body->transform() : other->transform())->SetPosition(transform()->position());
    if (level) level->LevelSuccess();
    SoundManager::Instance()->Play("ShipLeft");
    engine::Object::Destroy(gameObject());
}

}  // namespace game
