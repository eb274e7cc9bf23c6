/*
 * Moves the monster by two timers, one for the charge and one for the rebound, which Update runs
 * down and turns into steps in x and z. Skill starts the Charge coroutine, which sets the heading
 * and the charge timer after a wind-up. OnCollisionEnter sets the rebound, and Update lets a
 * rebound cancel the charge. The curSpeed value ramps between 0 and 1 and scales both the charge
 * step and the bump given to the ship.
 */
#include "game/exploration/StudMonster.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/exploration/BaseShield.h"
#include "game/exploration/MonsterKindSupport.h"

namespace game {

ENGINE_REGISTER_CLASS(StudMonster);

void StudMonster::Init() {
    BaseMonster::Init();
    studProperty = dynamic_cast<StudProperty*>(proprety.get());
    flicker = monster_kind::ChildAnimator(transform(), "Tube001");
}

void StudMonster::SetAloneProperty(MonsterProprety* newProperty) {
    StudProperty* from = KindRecord<StudProperty>(newProperty);
    // Of the new record only isTriggerDie is taken over; the other values of the stud's own record
    // stay.
    if (from && studProperty) studProperty->isTriggerDie = from->isTriggerDie;
}

void StudMonster::Skill() {
    // Setting curAttackTime below blocks further charges until Update has run it down to 0.
    if (IsDestroying() || curAttackTime > 0 || isDie || !proprety) return;
    StartCoroutine(Charge());
    curAttackTime = proprety->attackTime;
    proprety->attackOnceTime = 1;
}

engine::Routine StudMonster::Charge() {
    monster_kind::SetPlayInt(gameObject(), 5);
    co_yield engine::WaitForSeconds(1);
    // The heading is read after the wind-up, so a turn during that second still counts. From here
    // on the charge keeps it.
    bumpDirection = glm::normalize(transform()->forward());
    recodeBumpTime = 2.2f;
    isAddSpeed = true;
    isUnderAttack = true;
    // Blood may have run out during the wait, so the animation changes only while some is left.
    if (proprety && proprety->blood > 0) monster_kind::SetPlayInt(gameObject(), 2);
    monster_kind::Sound("SpikeAttack");
    co_yield engine::WaitForSeconds(0.7f);
    if (proprety && proprety->blood > 0) monster_kind::SetPlayInt(gameObject(), 3);
}

void StudMonster::Update() {
    BaseMonster::Update();
    const float dt = engine::Time::deltaTime();
    if (recodeReboundTime > 0) {
        // A rebound ends the charge.
        recodeBumpTime = 0;
        isAddSpeed = false;
        recodeReboundTime -= dt;
        // The step shrinks with the rebound time left: at 0.1 s and reboundSpeed 1 the factor is
        // 120 * 0.1 * 1 = 12 units a second.
        transform()->Translate(glm::vec3(direction.x, 0, direction.z) * dt * 120.0f * recodeReboundTime * reboundSpeed,
                               true);
    }
    if (recodeBumpTime <= 0) {
        isUnderAttack = false;
    } else {
        recodeBumpTime -= dt;
        const float speed = studProperty ? static_cast<float>(studProperty->attackSpeed) : 100.0f;
        // The charge slows the same way: with attackSpeed 100, curSpeed 1 and 1.1 s left, the
        // factor is 100 * 0.55 = 55 units a second.
        transform()->Translate(
            glm::vec3(bumpDirection.x, 0, bumpDirection.z) * dt * speed * (recodeBumpTime * 0.5f) * curSpeed, true);
    }
    // A full ramp up takes 0.7 s and a full ramp down 0.5 s.
    curSpeed = isAddSpeed ? std::min(curSpeed + dt / 0.7f, 1.0f) : std::max(curSpeed - 2 * dt, 0.0f);
    if (curAttackTime > 0) curAttackTime -= dt;
    if (proprety && proprety->attackOnceTime >= 0) {
        proprety->attackOnceTime -= dt;
        if (proprety->attackOnceTime >= 1) monster_kind::FaceShip(transform());
    }
}

void StudMonster::Hurt(int32_t blood) {
    BaseMonster::Hurt(blood);
    monster_kind::Sound("SpikeHit");
}

void StudMonster::Die() {
    BaseMonster::Die();
    reboundSpeed = 0;
    recodeReboundTime = 0;
    curSpeed = 0;
}

void StudMonster::RemoveSelf() {
    BaseMonster::RemoveSelf();
    monster_kind::Sound("SpikeDeath");
}

void StudMonster::OnCollisionEnter(const engine::Collision& collision) {
    MonsterProprety* p = proprety.get();
    if (!p) return;
    if (monster_kind::Touches(collision, "Ship")) {
        if (isUnderAttack) {
            recodeBumpTime = 0;
        } else {
            // Outside a charge the stud is thrown back, with curSpeed as both strength and
            // duration, so at curSpeed 0 it does not rebound.
            direction = monster_kind::AwayFrom(transform(), collision.transform()->position());
            reboundSpeed = curSpeed;
            recodeReboundTime = curSpeed;
        }
        monster_kind::Bump(curSpeed, p->atk);
        if (studProperty && studProperty->isTriggerDie) Hurt(p->blood);
    } else if (monster_kind::Touches(collision, "Shield")) {
        direction = monster_kind::AwayFrom(transform(), collision.transform()->position());
        reboundSpeed = 1;
        recodeReboundTime = 0.2f;
        monster_kind::Bump(1.0f, 0);
        if (BaseShield* shield = monster_kind::ShieldOf(collision)) shield->Hurt(p->atk, glm::vec3(0.0f));
        if (studProperty && studProperty->isTriggerDie) Hurt(p->blood);
    } else if (monster_kind::Touches(collision, "Monster")) {
        const glm::vec3 normal = collision.contactCount() > 0 ? collision.GetContact(0).normal : glm::vec3(0.0f);
        const glm::vec3 reflected = glm::reflect(transform()->right(), normal);
        // Without a contact the normal is zero and the reflection is simply the right vector. The
        // length test keeps normalize from dividing by zero.
        direction = glm::dot(reflected, reflected) > 0 ? glm::normalize(reflected) : glm::vec3(0.0f);
        reboundSpeed = 0.2f;
        recodeReboundTime = 0.2f;
    }
}

}  // namespace game
