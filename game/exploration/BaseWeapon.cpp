/*
 * Ties a wingman to its ship: Init subscribes to the target announcements, the two handlers keep
 * attackTrans current, and the behaviour tree's tasks move and turn the craft from that state.
 * FaceTarget, IntervalDue and Shoot are the aiming, timing and launching steps for tasks that
 * fire. SetFollowTrans has to come before the tasks wake, because WeaponFollowShip reads the
 * follow point once in OnAwake. OnDestroy stops the tree and ends the subscriptions.
 */
#include "game/exploration/BaseWeapon.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/config/HangarRows.h"
#include "game/core/EventManager.h"
#include "game/exploration/BaseBullet.h"
#include "game/exploration/BulletManager.h"
#include "game/exploration/Level.h"
#include "game/exploration/RiskShip.h"
#include "game/hangar/HangarRecords.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseWeapon);
BT_REGISTER_TASK(WeaponFollowShip);
BT_REGISTER_TASK(WeaponRotate);

namespace {
using SetTarget = void (BaseWeapon::*)(engine::Transform*);
using ClearTarget = void (BaseWeapon::*)();
// The handler's name is overloaded, and the pointer type picks the version. Init and Unbind share
// these constants, so what is removed is exactly what was added.
constexpr SetTarget kSetTarget = &BaseWeapon::OnSetShipAttackTarget;
constexpr ClearTarget kClearTarget = &BaseWeapon::OnSetShipAttackTarget;
}  // namespace

const char* WeaponTypeName(WeaponType type) {
    switch (type) {
        case WeaponType::BulletWeapon: return "BulletWeapon";
        case WeaponType::WaveWeapon: return "WaveWeapon";
        case WeaponType::FireWeapon: return "FireWeapon";
        case WeaponType::MissileWeapon: return "MissileWeapon";
        case WeaponType::GreenAlgaWeapon: return "GreenAlgaWeapon";
        case WeaponType::DTrafiguraWeapon: return "DTrafiguraWeapon";
    }
    return nullptr;
}

void BaseWeapon::Init(RiskShip* riskShip) {
    ship = riskShip;
    // A repeated Init changes the ship but does not subscribe again, which would run each handler
    // twice per announcement.
    if (mBound) return;
    mBound = true;
    // The bus calls the group made last first: the setting handler's group
    // is made (or taken) before the clearing one's, so clearing runs first.
    EventManager* em = EventManager::Instance();
    em->AddEvent(LevelEventKey::SetShipAttackTarget, this, kSetTarget, EventOrderEnum::First);
    em->AddEvent(LevelEventKey::SetShipAttackTarget, this, kClearTarget, EventOrderEnum::First);
}

void BaseWeapon::SetFollowTrans(engine::Transform* trans) { followTransform = trans; }

void BaseWeapon::EnableBehavior() {
    behaviorTree = GetComponent<engine::bt::BehaviorTree>();
    if (engine::bt::BehaviorTree* tree = behaviorTree.get())
        tree->EnableBehavior();
    else
        engine::Log::Error("BaseWeapon: the wingman " + gameObject()->name() + " has no behaviour tree");
}

void BaseWeapon::OnSetShipAttackTarget(engine::Transform* target) { attackTrans = target; }

// Run after the setter, this would wipe the target just announced.
void BaseWeapon::OnSetShipAttackTarget() { attackTrans.reset(); }

void BaseWeapon::Unbind() {
    if (!mBound) return;
    mBound = false;
    EventManager* em = EventManager::Instance();
    em->DelEvent(LevelEventKey::SetShipAttackTarget, this, kSetTarget);
    em->DelEvent(LevelEventKey::SetShipAttackTarget, this, kClearTarget);
}

void BaseWeapon::OnDestroy() {
    if (engine::bt::BehaviorTree* tree = behaviorTree.get()) tree->DisableBehavior();
    // The event manager was handed this object's pointer, so the subscriptions must end before the
    // object is gone.
    Unbind();
}

float BaseWeapon::ResearchAttack(WeaponType type) {
    auto row = WeaponsData::Instance()->GetCurSelectData(type);
    if (!row) {
        const char* name = WeaponTypeName(type);
        engine::Log::Error(std::string("BaseWeapon: no research row of ") + (name ? name : "an unknown wingman") +
                           "; it deals no damage");
        return 0;
    }
    return static_cast<float>(row->property);
}

bool BaseWeapon::FaceTarget() {
    engine::Transform* target = attackTrans.get();
    // A target already marked for destruction counts as none, even while its reference still
    // resolves.
    if (!target || target->gameObject()->IsDestroying()) return false;
    transform()->LookAt(target->position());
    return true;
}

bool BaseWeapon::IntervalDue(float& timer, float interval) {
    if (!FaceTarget()) return false;
    timer += engine::Time::deltaTime();
    if (timer < interval) return false;
    // With an interval of 0.5 and the timer at 0.48, a frame of 0.03 seconds brings 0.51: one shot
    // is due and 0.01 is kept. A call reports one shot at most, so the surplus of a long frame is
    // used up over the next calls.
    timer -= interval;
    return true;
}

void BaseWeapon::Shoot(BulletType type, const glm::vec3& direction, float speed, float flightTime, float attack) {
    engine::GameObject* go = BulletManager::Instance()->GetBullet(type);
    BaseBullet* bullet = go ? go->GetComponent<BaseBullet>() : nullptr;
    // With no bullet to be had, the shot is dropped without a log entry.
    if (!bullet) return;
    BulletData data;
    data.type = type;
    data.pos = transform()->position();
    // A point to look at, not a direction: from (1, 0, 0) along (0, 0, 1) it is (1, 0, 1).
    data.lookPos = data.pos + direction;
    data.speed = speed;
    data.continueTime = flightTime;
    // The fraction is cut off, so an attack of 12.9 deals 12.
    data.damage = static_cast<int32_t>(attack);
    bullet->Launch(data);
}

void WeaponFollowShip::VisitFields(engine::Visitor& v) { v("smoothTime", smoothTime); }

void WeaponFollowShip::OnAwake() {
    baseWeapon = GetComponent<BaseWeapon>();
    if (BaseWeapon* w = baseWeapon.get()) followTrans = w->followTransform;
}

engine::bt::TaskStatus WeaponFollowShip::OnUpdate() {
    engine::Transform* follow = followTrans.get();
    if (follow)
        transform()->SetPosition(engine::Mathf::SmoothDamp(transform()->position(), follow->position(), velocity, smoothTime));
    return engine::bt::TaskStatus::Running;
}

void WeaponRotate::OnAwake() { baseWeapon = GetComponent<BaseWeapon>(); }

engine::bt::TaskStatus WeaponRotate::OnUpdate() {
    BaseWeapon* w = baseWeapon.get();
    RiskShip* ship = w ? w->ship.get() : nullptr;
    // With a target the rotation is left alone, so this task does not undo the turn made by
    // FaceTarget.
    if (w && ship && !w->attackTrans) transform()->SetRotation(ship->transform()->rotation());
    return engine::bt::TaskStatus::Running;
}

}  // namespace game
