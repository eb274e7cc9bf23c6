/*
 * Helpers shared by the monster kinds for aiming, shooting, sounds, rebounds and reading contacts.
 * They keep no state: the ship and the bullets are asked of their managers on each call, so a
 * changed ship is picked up at once. Where a bullet, shield or animator cannot be found, they do
 * nothing or answer null, and callers of the lookups must test the result.
 */
#include "game/exploration/MonsterKindSupport.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/exploration/BaseBullet.h"
#include "game/exploration/BaseShield.h"
#include "game/exploration/BulletManager.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/RiskShipManager.h"

namespace game::monster_kind {

engine::GameObject* Ship() { return RiskShipManager::Instance()->CurShip.get(); }

void FaceShip(engine::Transform* self) {
    engine::GameObject* ship = Ship();
    if (!ship || !self) return;
    glm::vec3 at = ship->transform()->position();
    const glm::vec3 from = self->position();
    // Taking the monster's own height for the target keeps it upright, turning only about the
    // vertical axis.
    at.y = from.y;
    // Less than 0.001 units apart (1e-6 squared) there is no usable direction, so the monster
    // keeps its present heading.
    if (glm::dot(at - from, at - from) < 1e-6f) return;
    self->LookAt(at);
}

void Fire(BulletType type, const glm::vec3& pos, const glm::vec3& lookPos, float speed, int32_t damage) {
    engine::GameObject* go = BulletManager::Instance()->GetBullet(type);
    BaseBullet* bullet = go ? go->GetComponent<BaseBullet>() : nullptr;
    // If no bullet object comes back, or it carries no BaseBullet, the shot is dropped without a
    // message.
    if (!bullet) return;
    BulletData data;
    data.type = type;
    data.pos = pos;
    data.lookPos = lookPos;
    data.speed = speed;
    data.continueTime = 1;
    data.damage = damage;
    // Launch comes last, once the data is filled in, as it takes the whole record in one call.
    bullet->Launch(data);
}

void Sound(const char* id) { SoundManager::Instance()->Play(id); }

void Bump(float bumpSpeed, int32_t damage) {
    EventManager::Instance()->TriggerEvent(RiskEvent::EventByRebound, bumpSpeed, damage);
}

bool Touches(const engine::Collision& collision, const char* tag) {
    engine::GameObject* go = collision.gameObject();
    return go && go->CompareTag(tag);
}

BaseShield* ShieldOf(const engine::Collision& collision) {
    // As with bullets, the shield is looked for on the parent of what was touched, not on the
    // touched object itself.
    engine::Transform* t = collision.transform();
    engine::Transform* parent = t ? t->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<BaseShield>() : nullptr;
}

glm::vec3 AwayFrom(const engine::Transform* self, const glm::vec3& other) {
    const glm::vec3 away = self->position() - other;
    // Normalising a zero vector would divide by zero, so equal positions answer zero and callers
    // get no push direction. An offset of (3, 0, 4) answers (0.6, 0, 0.8). Unlike in FaceShip,
    // self must not be null.
    return glm::dot(away, away) > 0 ? glm::normalize(away) : glm::vec3(0.0f);
}

engine::Animator* ChildAnimator(engine::Transform* self, const char* child) {
    engine::Transform* t = self ? self->Find(child) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Animator>() : nullptr;
}

void SetPlayInt(engine::GameObject* monster, int32_t value) {
    // A null monster or one without an animator is passed over, so callers need not check first.
    if (auto* ani = monster ? monster->GetComponent<engine::Animator>() : nullptr) ani->SetInteger("PlayInt", value);
}

}  // namespace game::monster_kind
