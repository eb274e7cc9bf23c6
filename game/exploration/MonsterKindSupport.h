#pragma once
// What the monster kinds share beyond their base: the ship they turn to and
// bump, their bullets and their sounds.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Contacts.h"
#include "game/exploration/BulletData.h"

namespace game {

class BaseShield;

namespace monster_kind {

// The current ship's object, or none.
engine::GameObject* Ship();
// Turns `self` about its up axis to face the ship.
void FaceShip(engine::Transform* self);
// A monster bullet of `type` launched at once from `pos` towards `lookPos`;
// monster bullets fly 1 s.
void Fire(BulletType type, const glm::vec3& pos, const glm::vec3& lookPos, float speed, int32_t damage);
void Sound(const char* id);
// "EventByRebound": the ship bounces with `bumpSpeed` and takes `damage`.
void Bump(float bumpSpeed, int32_t damage);
// The other side of a contact is tagged so.
bool Touches(const engine::Collision& collision, const char* tag);
// The shield whose collider the contact met (the shield sits on the collider's parent).
BaseShield* ShieldOf(const engine::Collision& collision);
// The unit direction from `other` to `self` in world space (zero when they meet).
glm::vec3 AwayFrom(const engine::Transform* self, const glm::vec3& other);
// The animator of the named child (the hurt flash), or none.
engine::Animator* ChildAnimator(engine::Transform* self, const char* child);
// Sets the body animation's "PlayInt".
void SetPlayInt(engine::GameObject* monster, int32_t value);

}  // namespace monster_kind
}  // namespace game
