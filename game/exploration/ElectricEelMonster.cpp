/*
 * Drives a monster that shoots on request: Attack plays the animation and starts the cooldown,
 * LaunchBullet fires and hides the charge ball, and a coroutine brings the ball back.
 * curAttackTime links these steps, since Update counts it down and ShowBullet takes its wait from
 * it.
 */
#include "game/exploration/ElectricEelMonster.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/exploration/MonsterKindSupport.h"

namespace game {

ENGINE_REGISTER_CLASS(ElectricEelMonster);

void ElectricEelMonster::Init() {
    BaseMonster::Init();
    electricEelProperty = dynamic_cast<ElectricEelProprety*>(proprety.get());
    flicker = monster_kind::ChildAnimator(transform(), "dianfu");
    bulletPoint = transform()->Find("bulletPoint");
    engine::Transform* ball = bulletPoint ? bulletPoint->Find("showBullet") : nullptr;
    showBullet = ball ? ball->gameObject() : nullptr;
    // Kept so that ShowBullet can bring the ball back at its original size.
    if (ball) mBallScale = ball->localScale();
}

// The attack window runs down only with the cooldown, without a floor: a
// cooldown shorter than the window leaves it open.
void ElectricEelMonster::Update() {
    BaseMonster::Update();
    // Once the cooldown has run out, the eel also stops turning to the ship.
    if (curAttackTime <= 0) return;
    const float dt = engine::Time::deltaTime();
    curAttackTime -= dt;
    monster_kind::FaceShip(transform());
    if (proprety) proprety->attackOnceTime -= dt;
}

// No guard: each request of the tree starts the attack and its cooldown again.
void ElectricEelMonster::Attack() {
    if (!proprety) return;
    if (engine::Animator* a = ani.get()) a->Play("atk", -1, 0);
    proprety->attackOnceTime = AttackWindow;
    curAttackTime = proprety->attackTime;
    monster_kind::Sound("BatAttack");
}

void ElectricEelMonster::LaunchBullet() {
    CreateBullet();
    if (engine::GameObject* ball = showBullet.get()) ball->SetActive(false);
    StartCoroutine(ShowBullet());
}

void ElectricEelMonster::CreateBullet() {
    engine::Transform* point = bulletPoint.get();
    if (!point || !proprety) return;
    // The second point lies one forward vector from the muzzle, so the aim comes from the eel's
    // facing and not from the ship's position.
    const glm::vec3 pos = point->position();
    const float speed = electricEelProperty ? electricEelProperty->bulletSpeed : 0.0f;
    monster_kind::Fire(BulletType::ElectricEelBullet, pos, pos + transform()->forward(), speed, proprety->atk);
}

engine::Routine ElectricEelMonster::ShowBullet() {
    // The wait is read once: with 1.4 s of cooldown left at the shot, the ball returns after about
    // 1.4 s, even if a new Attack restarts the cooldown meanwhile.
    co_yield engine::WaitForSeconds(curAttackTime);
    // An eel that died during the wait must not get its ball back.
    if (isDie) co_return;
    if (engine::GameObject* ball = showBullet.get()) {
        ball->SetActive(true);
        ball->transform()->SetLocalScale(mBallScale);
    }
}

void ElectricEelMonster::Hurt(int32_t blood) {
    BaseMonster::Hurt(blood);
    monster_kind::Sound("BatHit");
}

void ElectricEelMonster::Die() {
    BaseMonster::Die();
    monster_kind::Sound("BatDeath");
}

void ElectricEelMonster::RemoveSelf() {
    // Ends tweens on the ball before the base class removes the monster, so none keeps changing it
    // afterwards.
    if (engine::GameObject* ball = showBullet.get()) engine::DOKill(ball->transform());
    BaseMonster::RemoveSelf();
}

void ElectricEelMonster::SetAloneProperty(MonsterProprety* newProperty) {
    ElectricEelProprety* from = KindRecord<ElectricEelProprety>(newProperty);
    // Without both records the current bullet values stay as they are.
    if (!from || !electricEelProperty) return;
    electricEelProperty->bulletCount = from->bulletCount;
    electricEelProperty->bulletLife = from->bulletLife;
    electricEelProperty->bulletSpeed = from->bulletSpeed;
}

}  // namespace game
