/*
 * Feeds the targeting of the ship above it: a collider that enters is filtered by tag, joins the
 * near or far queue of the parent's ShipAttack, is flagged as queued there, and the attack is
 * started.
 */
#include "game/exploration/AddAttackQueue.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/exploration/BaseShipAttackObj.h"
#include "game/exploration/ShipAttack.h"

namespace game {

ENGINE_REGISTER_CLASS(AddAttackQueue);

void AddAttackQueue::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("isFar", isFar);
}

void AddAttackQueue::Start() {
    engine::Transform* parent = transform()->parent();
    // Without a parent the reference stays null and whatever enters is ignored.
    shipAttack = parent ? parent->gameObject()->GetComponent<game::ShipAttack>() : nullptr;
}

void AddAttackQueue::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag("Monster") && !go->CompareTag("ShipAttackObj")) return;
    // Physics may report before this behaviour's first frame.
    if (!shipAttack) Start();
    game::ShipAttack* attack = shipAttack.get();
    if (!attack) return;
    // This component is optional: a tagged object without it still joins the queue and just goes
    // unflagged.
    BaseShipAttackObj* obj = go->GetComponent<BaseShipAttackObj>();
    if (isFar) {
        attack->AddObj(go->transform(), attack->attackFarQueue);
        if (obj) obj->isInFarAttackQueue = true;
    } else {
        attack->AddObj(go->transform(), attack->attackRecentQueue);
        if (obj) obj->isInRecentAttackQueue = true;
        // The near queue comes first: a target from the far one is dropped.
        if (!attack->CheckRecentQueue()) attack->SetColliderObj(nullptr);
    }
    attack->StartAttack();
}

}  // namespace game
