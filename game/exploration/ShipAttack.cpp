/*
 * Keeps one target at a time and carries it from choice to volley. Init has to come first, as
 * Update does nothing without shipProperty. In a running level Update matches the spheres to the
 * current ranges, then either asks StartAttack for a target or turns, checks the range and fires
 * at the one it has. AddObj and RemoveObj change the queues from which StartAttack picks. A pick
 * is made only while no target is held, so clearing the target is what lets the ship switch.
 * RiskGlobal::isAttack tells whether Update found a target already held.
 */
#include "game/exploration/ShipAttack.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/mesh/MeshFilter.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/exploration/BulletManager.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/LockAttackObj.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/RiskLayer.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/ShipBullet1.h"
#include "game/exploration/ShipTrail.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipAttack);

namespace {

// Destroyed, or on its way out at the end of this frame.
bool Gone(const engine::Ref<engine::Transform>& t) { return !t || t->IsDestroying(); }

bool Holds(const ShipAttack::Queue& list, const engine::Transform* trans) {
    for (const auto& entry : list)
        if (entry.get() == trans) return true;
    return false;
}

engine::SphereCollider* SphereOf(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<engine::SphereCollider>() : nullptr;
}

void ScaleDisplay(engine::Transform* sphere, float range) {
    // The range is a radius and the scale a full width, so 60 becomes 120.
    if (sphere) sphere->SetLocalScale(glm::vec3(range * 2));
}

}  // namespace

engine::Transform* ShipAttack::ColliderObj() const { return Gone(colliderObj) ? nullptr : colliderObj.get(); }

void ShipAttack::SetColliderObj(engine::Transform* target) {
    colliderObj = target;
    // A null argument would match nobody: no target is announced without one.
    if (target)
        EventManager::Instance()->TriggerEvent(LevelEventKey::SetShipAttackTarget, target);
    else
        EventManager::Instance()->TriggerEvent(LevelEventKey::SetShipAttackTarget);
}

void ShipAttack::Init(std::shared_ptr<ShipProperty> tempProperty) {
    // The record is shared, not copied, so changes made to it elsewhere take effect here at the
    // next read. A null argument gets a default record.
    shipProperty = tempProperty ? std::move(tempProperty) : std::make_shared<ShipProperty>();
    riskShip = GetComponent<RiskShip>();
    weaponPointGroup = transform()->Find("WeaponPoint");
    attackRecentQueueTrans = transform()->Find("AttackRecentQueue");
    attackFarQueueTrans = transform()->Find("AttackFarQueue");
    recentSphereCollider = SphereOf(attackRecentQueueTrans.get());
    farSphereCollider = SphereOf(attackFarQueueTrans.get());
    showFarRangeSphere = transform()->Find("farSphere");
    showRecentRangeSphere = transform()->Find("recentSphere");
    shipTrail = GetComponentInChildren<ShipTrail>(true);
    lockAttackObjUI = nullptr;
    LockUI();
    attackRecentQueue.clear();
    attackFarQueue.clear();
    colliderObj = nullptr;
    recodeAttackTime = 0;
    isUpdateRotation = false;
}

LockAttackObj* ShipAttack::LockUI() {
    // The control layer may arrive after the ship on the first trip.
    if (!lockAttackObjUI) {
        RiskLayer* layer = UIManager::HasInstance() ? UIManager::Instance()->GetLayer<RiskLayer>() : nullptr;
        engine::Transform* lock = layer ? layer->transform()->Find("Lock") : nullptr;
        lockAttackObjUI = lock ? lock->gameObject()->GetComponent<LockAttackObj>() : nullptr;
    }
    return lockAttackObjUI.get();
}

void ShipAttack::Update() {
    if (!LevelManager::Instance()->IsLevelStart() || !shipProperty) return;
    // A new radius rebuilds the trigger's shape: only when the range changed.
    engine::SphereCollider* nearSphere = recentSphereCollider.get();
    if (nearSphere && nearSphere->radius() != shipProperty->recentAttackRange) nearSphere->SetRadius(shipProperty->recentAttackRange);
    engine::SphereCollider* farSphere = farSphereCollider.get();
    if (farSphere && farSphere->radius() != shipProperty->farAttackRange) farSphere->SetRadius(shipProperty->farAttackRange);
    ScaleDisplay(showRecentRangeSphere.get(), shipProperty->recentAttackRange);
    ScaleDisplay(showFarRangeSphere.get(), shipProperty->farAttackRange);

    engine::Transform* target = ColliderObj();
    if (!target) {
        RiskGlobal::isAttack = false;
        // A target picked here is turned to and fired at from the next frame on, because this
        // branch returns.
        StartAttack();
        if (ShipTrail* trail = shipTrail.get()) trail->ShowTrail();
        return;
    }
    RiskGlobal::isAttack = true;
    RotateAngle();

    engine::Collider* box = target->gameObject()->GetComponent<engine::Collider>();
    engine::SphereCollider* near = recentSphereCollider.get();
    engine::SphereCollider* far = farSphereCollider.get();
    const bool inFar = box && far && box->bounds().Intersects(far->bounds());
    const bool inNear = inFar && near && box->bounds().Intersects(near->bounds());
    // Leaving the near sphere takes the target off the near queue; leaving both takes it off the
    // far queue. With ranges 60 and 120, a small box 90 away along an axis touches only the far
    // sphere, so the near queue is checked. A target held only by the far queue is not found there
    // and stays locked.
    if (!inNear) {
        Queue& list = inFar ? attackRecentQueue : attackFarQueue;
        if (Holds(list, target)) {
            // This also clears the target; otherwise StartAttack would return at once.
            RemoveObj(target, list);
            StartAttack();
        }
    }
    CreateBullet();
    if (ShipTrail* trail = shipTrail.get()) trail->HideTrail();
}

void ShipAttack::StartAttack() {
    if (!LevelManager::Instance()->IsLevelStart() || ColliderObj()) return;
    SetColliderObj(GainListRecentObj());
    if (engine::Transform* target = ColliderObj())
        if (LockAttackObj* lock = LockUI()) lock->ResetAttackObj(target, 1);
    isUpdateRotation = false;
}

void ShipAttack::RotateAngle() {
    engine::Transform* target = ColliderObj();
    if (!target || !shipProperty) return;
    engine::Transform* self = transform();
    if (isUpdateRotation) {
        self->LookAt(target->position());
        return;
    }
    const glm::vec3 forward = self->forward();
    const glm::vec3 toTarget = target->position() - self->position();
    const float angle = engine::Mathf::Angle(forward, toTarget);
    // The sign picks the shorter way round. With forward (0,0,1) and the target towards +x, the
    // cross product's y is positive, and a positive turn about up swings +z towards +x.
    const float sign = glm::cross(forward, toTarget).y >= 0 ? 1.0f : -1.0f;
    // The step is a share of the remaining angle, so the turn slows as it closes in: 90 degrees at
    // 0.02 seconds and speed 10 gives 18.
    const float step = sign * angle * engine::Time::deltaTime() * shipProperty->attackRotateSpeed;
    self->SetRotation(glm::angleAxis(glm::radians(step), self->up()) * self->rotation());
    // The angle was measured before this frame's step; at 5 degrees or less LookAt takes over from
    // the next frame.
    if (angle <= 5) isUpdateRotation = true;
}

void ShipAttack::CreateBullet() {
    if (!shipProperty) return;
    recodeAttackTime += engine::Time::deltaTime();
    // attackSpeed is an interval, so a larger value fires more slowly. The excess is dropped on
    // reset: at 0.2 and frames of 0.016 seconds a volley comes every 13 frames, 0.208 seconds
    // apart.
    if (recodeAttackTime < shipProperty->attackSpeed) return;
    recodeAttackTime = 0;
    // Update may have lost the target since the frame began; the interval then starts over without
    // a shot.
    if (!ColliderObj()) return;
    engine::Transform* group = weaponPointGroup.get();
    if (!group) return;
    const RiskShip* ship = riskShip.get();
    const BulletType kind = ship && ship->IsAddAttack ? BulletType::ShipBullet1AddAttack : BulletType::ShipBullet1;
    // The muzzles shoot along the ship's own forward, not towards the target, so shots fired
    // during the turn can go wide.
    const glm::vec3 heading = transform()->forward();
    for (int32_t i = 0; i < group->childCount(); ++i) {
        engine::Transform* muzzle = group->GetChild(i);
        if (!muzzle) continue;
        SoundManager::Instance()->Play("ShipAttack");
        engine::GameObject* go = BulletManager::Instance()->GetBullet(kind);
        ShipBullet1* bullet = go ? go->GetComponent<ShipBullet1>() : nullptr;
        if (!bullet) continue;
        BulletData data;
        // The boosted kind still sparks as the plain one.
        data.type = BulletType::ShipBullet1;
        data.pos = muzzle->position();
        data.lookPos = muzzle->position() + heading;
        data.speed = shipProperty->bulletMoveSpeed;
        data.continueTime = 1;
        data.damage = shipProperty->attack;
        bullet->Launch(data);
    }
}

void ShipAttack::AddObj(engine::Transform* trans, Queue& list) {
    if (trans && !Holds(list, trans)) list.emplace_back(trans);
}

void ShipAttack::RemoveObj(engine::Transform* trans, Queue& list) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() != trans) continue;
        // The erase invalidates the iterator, so the loop has to end here; entries are unique, so
        // no second match is left.
        list.erase(it);
        SetColliderObj(nullptr);
        return;
    }
}

void ShipAttack::RemoveObj(engine::Transform* trans) {
    for (Queue* list : {&attackFarQueue, &attackRecentQueue}) {
        if (!Holds(*list, trans)) continue;
        RemoveObj(trans, *list);
        if (LockAttackObj* lock = LockUI()) lock->RemoveAttackObj();
    }
    StartAttack();
}

bool ShipAttack::CheckRecentQueue() const { return Holds(attackRecentQueue, ColliderObj()); }

engine::Transform* ShipAttack::GainListRecentObj() {
    // If the near queue holds nothing but vanished entries, this call empties it and yields no
    // target, and the next call goes on to the far queue.
    if (!attackRecentQueue.empty()) return GainRecentObj(attackRecentQueue);
    if (!attackFarQueue.empty()) return GainRecentObj(attackFarQueue);
    return nullptr;
}

engine::Transform* ShipAttack::GainRecentObj(Queue& list) {
    if (list.empty()) return nullptr;
    // Vanished entries are purged only when the front one is gone, because the search starts from
    // the front; later ones are skipped in the loop below. Erasing from the back keeps the
    // remaining indices valid.
    if (Gone(list.front())) {
        for (size_t i = list.size(); i-- > 0;)
            if (Gone(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (list.empty()) return nullptr;
    }
    const glm::vec3 from = transform()->position();
    auto sqr = [&from](const engine::Transform* t) {
        const glm::vec3 d = t->position() - from;
        return glm::dot(d, d);
    };
    engine::Transform* best = list.front().get();
    float bestSqr = sqr(best);
    for (size_t i = 1; i < list.size(); ++i) {
        if (Gone(list[i])) continue;
        const float d = sqr(list[i].get());
        if (d < bestSqr) {
            best = list[i].get();
            bestSqr = d;
        }
    }
    return best;
}

bool ShipAttack::CheckFarQueue(engine::Transform* trans) const { return Holds(attackFarQueue, trans); }

engine::Bounds ShipAttack::GetLocalBounds(engine::Transform* target, bool include_children) {
    engine::Bounds box;
    if (!target) return box;
    box.center = target->localPosition();
    std::vector<engine::MeshFilter*> filters;
    if (include_children) {
        filters = target->gameObject()->GetComponentsInChildren<engine::MeshFilter>(true);
    } else if (auto* first = target->gameObject()->GetComponentInChildren<engine::MeshFilter>(true)) {
        // Only the first mesh filter found counts here, on target or below it, inactive objects
        // included.
        filters.push_back(first);
    }
    for (engine::MeshFilter* filter : filters)
        if (filter->sharedMesh()) box.Encapsulate(filter->sharedMesh()->bounds());
    return box;
}

}  // namespace game
