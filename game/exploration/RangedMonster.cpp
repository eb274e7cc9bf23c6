/*
 * Runs the ranged attack shared by several monster kinds, which are registered here too. Attack
 * starts the animation and two countdowns, Update runs them down and keeps the monster turned to
 * the ship, and LaunchBullet fires from the points found in Init. The ship is also hurt by
 * touching the monster.
 */
#include "game/exploration/RangedMonster.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/exploration/FleaMonster.h"
#include "game/exploration/MagicStarMonster.h"
#include "game/exploration/MonsterKindSupport.h"
#include "game/exploration/SillyWaveMonster.h"
#include "game/exploration/StartEelMonster.h"

namespace game {

ENGINE_REGISTER_CLASS(RangedMonster);
ENGINE_REGISTER_CLASS(SillyWaveMonster);
ENGINE_REGISTER_CLASS(StartEelMonster);
ENGINE_REGISTER_CLASS(MagicStarMonster);
ENGINE_REGISTER_CLASS(FleaMonster);

void RangedMonster::Init() {
    BaseMonster::Init();
    flicker = monster_kind::ChildAnimator(transform(), FlashChild());
    // A kind that answers false keeps the group its template has set.
    if (FindsBulletPoints()) bulletPointList = transform()->Find("BulletPointGroup");
}

void RangedMonster::Update() {
    BaseMonster::Update();
    const float dt = engine::Time::deltaTime();
    // The monster follows the ship for the whole attackTime, not just during the half second of
    // animation.
    if (curAttackTime > 0) {
        curAttackTime -= dt;
        monster_kind::FaceShip(transform());
    }
    // This second countdown lives in the record because MySelector reads it there to decide
    // whether the tree's child may run.
    if (proprety && proprety->attackOnceTime > 0) proprety->attackOnceTime -= dt;
}

void RangedMonster::Attack() {
    // The running countdown blocks a new attack: with an attackTime of 3, calls during the next 3
    // s do nothing.
    if (IsDestroying() || isDie || curAttackTime > 0 || !proprety) return;
    curAttackTime = proprety->attackTime;
    StartCoroutine(AttackAnimation());
    proprety->attackOnceTime = proprety->attackTime;
    monster_kind::Sound("Explosive_attack");
}

engine::Routine RangedMonster::AttackAnimation() {
    monster_kind::SetPlayInt(gameObject(), 2);
    co_yield engine::WaitForSeconds(0.5f);
    monster_kind::SetPlayInt(gameObject(), 3);
}

void RangedMonster::LaunchBullet() {
    engine::Transform* group = bulletPointList.get();
    if (!group || !proprety) return;
    // A kind may have no shooter record, and the speed is then 0.
    ShooterProperty* kind = KindProperty();
    const float speed = kind ? kind->bulletSpeed : 0.0f;
    for (int32_t i = 0; i < group->childCount(); ++i) {
        engine::Transform* point = group->GetChild(i);
        const glm::vec3 pos = point->position();
        // Fire wants a point to aim at, so one unit ahead of the bullet point stands in for its
        // direction.
        monster_kind::Fire(BulletType::SillyWaveBullet, pos, pos + point->forward(), speed, proprety->atk);
    }
    monster_kind::Sound("SpikeAttack");
}

void RangedMonster::OnCollisionEnter(const engine::Collision& collision) {
    if (proprety && monster_kind::Touches(collision, "Ship")) monster_kind::Bump(1.0f, proprety->atk);
}

}  // namespace game
