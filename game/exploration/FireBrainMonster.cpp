/*
 * Runs a monster that shoots straight ahead and hurts on contact. Attack starts the animation and
 * two timers that Update counts down: recodeAttackTime holds back the next attack, while
 * attackOnceTime keeps the monster facing the ship. LaunchBullet creates the bullet separately
 * from Attack, and bullet and collision both deal the property's atk.
 */
#include "game/exploration/FireBrainMonster.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/exploration/MonsterKindSupport.h"

namespace game {

ENGINE_REGISTER_CLASS(FireBrainMonster);

void FireBrainMonster::Init() {
    BaseMonster::Init();
    // Null when the property is of another kind; LaunchBullet then fires with speed 0.
    fireBrainProperty = dynamic_cast<FireBrainProprety*>(proprety.get());
    flicker = monster_kind::ChildAnimator(transform(), "huonao");
    bulletPoint = transform()->Find("bulletPoint");
}

void FireBrainMonster::Update() {
    BaseMonster::Update();
    const float dt = engine::Time::deltaTime();
    if (recodeAttackTime > 0) recodeAttackTime -= dt;
    if (proprety && proprety->attackOnceTime > 0) {
        proprety->attackOnceTime -= dt;
        monster_kind::FaceShip(transform());
    }
}

// Only its own cooldown holds it back, not a death under way.
void FireBrainMonster::Attack() {
    if (recodeAttackTime > 0 || !proprety) return;
    if (engine::Animator* a = ani.get()) a->Play("atk");
    recodeAttackTime = proprety->attackTime;
    // For this one second Update turns the monster to the ship and IsInAttackState fails.
    proprety->attackOnceTime = 1;
    monster_kind::Sound("Firebrain_attack");
}

void FireBrainMonster::LaunchBullet() {
    engine::Transform* point = bulletPoint.get();
    if (!point || !proprety) return;
    const glm::vec3 pos = point->position();
    const float speed = fireBrainProperty ? fireBrainProperty->bulletSpeed : 0.0f;
    // The second point lies ahead along the current heading, so the ship's position plays no part
    // in the aim.
    monster_kind::Fire(BulletType::FireBrainBullet, pos, pos + transform()->forward(), speed, proprety->atk);
}

void FireBrainMonster::OnCollisionEnter(const engine::Collision& collision) {
    if (proprety && monster_kind::Touches(collision, "Ship")) monster_kind::Bump(1.0f, proprety->atk);
}

}  // namespace game
