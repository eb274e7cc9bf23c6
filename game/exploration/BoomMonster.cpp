/*
 * Drives a monster that shoots from a list of muzzles and bursts on removal. Attack starts the
 * animation coroutine and sets the cooldown that Update runs down; the launch methods and Skill
 * end in CreateBullet, which picks the heading and fires. Init has to run first, since the bullet
 * speed comes from the property it casts.
 */
#include "game/exploration/BoomMonster.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/exploration/MonsterKindSupport.h"

namespace game {

ENGINE_REGISTER_CLASS(BoomMonster);

void BoomMonster::VisitFields(engine::Visitor& v) {
    BaseMonster::VisitFields(v);
    v("bulletPointList", bulletPointList);
}

void BoomMonster::Init() {
    BaseMonster::Init();
    // Null when the property is of another kind; bullets then get speed 0 and attackOnceTime is
    // not counted down.
    boomProperty = dynamic_cast<BoomProprety*>(proprety.get());
    flicker = monster_kind::ChildAnimator(transform(), "Sphere0011");
}

void BoomMonster::Update() {
    BaseMonster::Update();
    const float dt = engine::Time::deltaTime();
    if (curAttackTime > 0) {
        curAttackTime -= dt;
        monster_kind::FaceShip(transform());
    }
    if (boomProperty && boomProperty->attackOnceTime > 0) boomProperty->attackOnceTime -= dt;
}

void BoomMonster::Attack() {
    // The cooldown is set below, so a second call before it runs out starts no new coroutine.
    if (IsDestroying() || isDie || curAttackTime > 0 || !proprety) return;
    StartCoroutine(PlayAttack());
    curAttackTime = proprety->attackTime;
    proprety->attackOnceTime = proprety->attackTime;
    monster_kind::Sound("Explosive_attack");
}

engine::Routine BoomMonster::PlayAttack() {
    monster_kind::SetPlayInt(gameObject(), 2);
    co_yield engine::WaitForSeconds(1.3f);
    monster_kind::SetPlayInt(gameObject(), 3);
}

void BoomMonster::LaunchBullet1() {
    CreateBullet(Muzzle(0), false);
    monster_kind::Sound("SpikeAttack");
}

void BoomMonster::LaunchBullet2() {
    CreateBullet(Muzzle(1), true);
    monster_kind::Sound("SpikeAttack");
}

void BoomMonster::LaunchBullet3() {
    CreateBullet(Muzzle(2), false);
    monster_kind::Sound("SpikeAttack");
}

void BoomMonster::CreateBullet(engine::Transform* tempBulletPoint, bool isSelfForward) {
    if (!tempBulletPoint) return;
    const glm::vec3 pos = tempBulletPoint->position();
    // LaunchBullet2 passes true and shoots along the body's heading; the other callers use the
    // muzzle's own.
    const glm::vec3 ahead = isSelfForward ? transform()->forward() : tempBulletPoint->forward();
    monster_kind::Fire(BulletType::BoomBullet, pos, pos + ahead, boomProperty ? boomProperty->bulletSpeed : 0.0f,
                       BulletDamage);
}

// The burst: four or five spikes from the first muzzles, each along its own axis.
void BoomMonster::Skill() {
    const int32_t n = engine::Random::Range(1, 3) + 3;
    // A muzzle the list lacks comes back null and is skipped, so a short list gives a smaller
    // burst.
    for (int32_t i = 0; i < n; ++i) CreateBullet(Muzzle(static_cast<size_t>(i)), false);
}

void BoomMonster::RemoveSelf() {
    if (IsDestroying()) return;
    // The burst needs the muzzles, so it goes before the base removal; the guard above stops
    // another once destruction has begun.
    Skill();
    BaseMonster::RemoveSelf();
}

void BoomMonster::OnCollisionEnter(const engine::Collision& collision) {
    if (proprety && monster_kind::Touches(collision, "Ship")) monster_kind::Bump(1.0f, proprety->atk);
}

}  // namespace game
