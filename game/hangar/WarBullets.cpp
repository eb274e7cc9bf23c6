/*
 * Carries a shot from Launch to its hit and back to the pool. A FlyingBullet travels from the
 * shooter's muzzle to the target's hit point and then calls Arrive, where its subclasses deal
 * damage or just show a hit, and return their object. TurretBullet1 has no flight: it draws a line
 * and hits at once. Shots pass the attacker to BeAttacked instead of a damage number.
 */
#include "game/hangar/WarBullets.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/mesh/LineRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/PoolManager.h"
#include "game/hangar/BaseWarBuild.h"
#include "game/hangar/Turret.h"

namespace game {

ENGINE_REGISTER_CLASS(TurretBullet0);
ENGINE_REGISTER_CLASS(TurretBullet1);
ENGINE_REGISTER_CLASS(TurretBullet2);
ENGINE_REGISTER_CLASS(Bullet);

namespace {
// Falls back from the unit's muzzle to the node's own position, and to the origin when the node is
// null.
glm::vec3 MuzzleOf(engine::Transform* node) {
    IWarUnit* u = WarUnitOf(node);
    engine::Transform* at = u ? u->ShootPos() : nullptr;
    return at ? at->position() : (node ? node->position() : glm::vec3(0));
}
glm::vec3 HitPointOf(engine::Transform* node) {
    IWarUnit* u = WarUnitOf(node);
    engine::Transform* at = u ? u->BeShootPos() : nullptr;
    return at ? at->position() : (node ? node->position() : glm::vec3(0));
}
}  // namespace

// The end point is fixed at launch, so the shot does not follow a moving target, yet Arrive still
// acts on that target wherever it is by then. Speed is constant: twice the distance takes twice
// the time.
void FlyingBullet::Launch(engine::Transform* attacker, engine::Transform* beAttacked) {
    const glm::vec3 start = MuzzleOf(attacker);
    const glm::vec3 stop = HitPointOf(beAttacked);
    engine::Transform* t = transform();
    t->SetPosition(start);
    // Coinciding points give no direction to look in.
    if (stop != start) t->LookAt(stop);
    const float duration = glm::length(stop - start) / kSpeed;
    // Shooter and target can disappear during the flight; these references are read again on
    // arrival, so Arrive must accept null for either.
    engine::Ref<engine::Transform> from(attacker), to(beAttacked);
    // With no distance to cover, the shot arrives at once without a tween.
    if (duration <= 0) {
        Arrive(from.get(), to.get());
        return;
    }
    engine::Ref<FlyingBullet> self(this);
    engine::DOMove(t, stop, duration).SetEase(engine::Ease::Linear).SetOwner(this).OnComplete([self, from, to] {
        if (self) self->Arrive(from.get(), to.get());
    });
}

void FlyingBullet::ShowHit(const std::string& pool, IWarUnit* beAttacked) {
    // Each hit effect's built-in template is named after its pool.
    engine::GameObject* go = BaseWarBuild::PooledFrom(pool, "Prefabs/Scene/War/" + pool);
    if (!go) return;
    engine::Transform* at = beAttacked ? beAttacked->BeShootPos() : nullptr;
    if (!at) {
        // With no place to show it, the effect goes straight back, so it is not left in the scene.
        PoolManager::Instance()->PushItem(pool, go);
        return;
    }
    go->transform()->SetPosition(at->position());
    PoolManager::Instance()->PushItem(pool, go, 2);
}

// The level-0 shot hits nothing: it only shows its hit.
void TurretBullet0::Arrive(engine::Transform*, engine::Transform* beAttacked) {
    ShowHitEffect(WarUnitOf(beAttacked));
    // The name must match the pool Turret::Atk took the shot from, or the shot would never be
    // reused there.
    PoolManager::Instance()->PushItem(Turret::BulletPool(0), gameObject());
}

void TurretBullet0::ShowHitEffect(IWarUnit* beAttacked) { ShowHit(HitPool, beAttacked); }

void TurretBullet2::Arrive(engine::Transform* attacker, engine::Transform* beAttacked) {
    IWarUnit* target = WarUnitOf(beAttacked);
    // A target already at zero health refuses the hit, so no effect appears on a wreck.
    if (target && target->BeAttacked(attacker)) ShowHitEffect(target);
    PoolManager::Instance()->PushItem(Turret::BulletPool(2), gameObject());
}

void TurretBullet2::ShowHitEffect(IWarUnit* beAttacked) { ShowHit(HitPool, beAttacked); }

void Bullet::Arrive(engine::Transform* attacker, engine::Transform* beAttacked) {
    IWarUnit* target = WarUnitOf(beAttacked);
    const bool taken = target && target->BeAttacked(attacker);
    // The shooter's kind selects both the hit effect and the pool that takes the shot back.
    IWarUnit* shooter = WarUnitOf(attacker);
    // A shooter gone by the arrival sends its shot to the pool with the empty name.
    const WarUnitEnum kind = shooter ? shooter->UnitEnum() : WarUnitEnum::ElectricBuild;
    if (taken) ShowHitEffect(kind, target);
    PushBullet(kind);
}

// Only spacemen's and enemies' shots have a hit effect here; other kinds show nothing.
void Bullet::ShowHitEffect(WarUnitEnum unitEnum, IWarUnit* beAttacked) {
    if (unitEnum == WarUnitEnum::Spaceman) ShowHit("SpacemanHit", beAttacked);
    else if (unitEnum == WarUnitEnum::Enemy) ShowHit("EnemyHit", beAttacked);
}

std::string Bullet::PoolOf(WarUnitEnum unitEnum) {
    switch (unitEnum) {
        case WarUnitEnum::Spaceman: return SpacemanPool;
        case WarUnitEnum::AtkBuild: return "TurretBullet";
        case WarUnitEnum::Enemy: return EnemyPool;
        default: return "";
    }
}

void Bullet::PushBullet(WarUnitEnum unitEnum) { PoolManager::Instance()->PushItem(PoolOf(unitEnum), gameObject()); }

void TurretBullet1::Awake() {
    end = transform()->Find("End");
    lineRenderer = engine::Ref<engine::LineRenderer>(GetComponent<engine::LineRenderer>());
}

// A pooled beam still holds the line of its previous shot, so the end marker is hidden and both
// points are collapsed before new ones are set.
void TurretBullet1::InitSet() {
    if (engine::Transform* e = end.get()) e->gameObject()->SetActive(false);
    if (engine::LineRenderer* line = lineRenderer.get()) {
        line->SetPositionCount(2);
        line->SetPosition(0, glm::vec3(0));
        line->SetPosition(1, glm::vec3(0));
    }
}

void TurretBullet1::Launch(engine::Transform* attacker, engine::Transform* beAttacked) {
    InitSet();
    const glm::vec3 start = MuzzleOf(attacker);
    const glm::vec3 stop = HitPointOf(beAttacked);
    transform()->SetPosition(start);
    if (engine::LineRenderer* line = lineRenderer.get()) {
        // Both points are world positions; in local space the line would be shifted by the beam's
        // own transform.
        line->useWorldSpace = true;
        line->SetPosition(0, start);
        line->SetPosition(1, stop);
    }
    if (engine::Transform* e = end.get()) {
        e->SetPosition(stop);
        e->gameObject()->SetActive(true);
    }
    // Damage lands at launch, and the beam stays only as a picture until its delayed return to the
    // pool.
    if (IWarUnit* target = WarUnitOf(beAttacked)) target->BeAttacked(attacker);
    PushBullet();
}

void TurretBullet1::PushBullet() { PoolManager::Instance()->PushItem(Turret::BulletPool(1), gameObject(), 0.5f); }

}  // namespace game
