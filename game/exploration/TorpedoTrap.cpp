/*
 * Funnels two triggers, a ship collision and the loss of the last health, into Bomb, which raises
 * the attack event if the ship is near enough and then calls Die. Die delays the destruction by
 * the length of the death clip, so the object outlives its blast and isBomb has to stop a second
 * one.
 */
#include "game/exploration/TorpedoTrap.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/Tool.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/RiskShipManager.h"
#include "game/exploration/ShipAttack.h"

namespace game {

ENGINE_REGISTER_CLASS(TorpedoTrap);

void TorpedoTrap::VisitFields(engine::Visitor& v) {
    BaseShipAttackObj::VisitFields(v);
    v("attack", attack);
    v("bombArea", bombArea);
}

void TorpedoTrap::Init() {
    BaseShipAttackObj::Init();
    animator = GetComponent<engine::Animator>();
}

void TorpedoTrap::Hurt(int32_t damage) {
    MonsterProprety* p = proprety.get();
    // Hits on spent health are ignored: with 3 left, a hit of 5 leaves -2 and sets off the blast,
    // and the next hit returns here.
    if (!p || p->blood <= 0) return;
    p->blood -= damage;
    if (p->blood > 0) return;
    OverAllDeBuff();
    Bomb();
}

void TorpedoTrap::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider && collision.collider->gameObject()->CompareTag("Ship")) Bomb();
}

void TorpedoTrap::Bomb() {
    if (isBomb) return;
    isBomb = true;
    engine::GameObject* ship = RiskShipManager::HasInstance() ? RiskShipManager::Instance()->CurShip.get() : nullptr;
    // Compared as squares, edge excluded: with bombArea 5, a ship 4 away is hit (16 < 25) and one
    // exactly 5 away is not.
    if (ship && glm::distance2(ship->transform()->position(), transform()->position()) < bombArea * bombArea)
        EventManager::Instance()->TriggerEvent(RiskEvent::EventByBulletAttack, attack);
    Die();
}

void TorpedoTrap::Die() {
    if (ShipAttack* a = shipAttack.get()) a->RemoveObj(transform());
    engine::Animator* a = animator.get();
    if (a) a->Play("die");
    DestroySelf(Tool::GetAniClipLength(a, "die"));
}

void TorpedoTrap::DestroySelf(float delay) { engine::Object::Destroy(gameObject(), delay); }

}  // namespace game
