#pragma once
// A turret's gun in the mine area: while the raider loots it turns to it and
// fires a pooled bullet at once and then every interval, with the damage of
// its turret's current level; at rest it turns back.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class EneryAttack;
class EneryBullet;

class BatteryAttact : public engine::Behaviour {
public:
    enum class EffectType : int32_t { Shot = 0, hit = 1 };
    static constexpr const char* ShotTemplatePath = "Prefabs/QmtTemp/TurretFire0";
    static constexpr const char* HitTemplatePath = "Prefabs/QmtTemp/TurretHit0";

    engine::Ref<engine::Transform> shootPos;
    engine::Ref<engine::Animator> ani;
    bool IsInit = false;
    // The turret architecture's config id.
    int32_t Id = 0;
    float tempTime = 0;
    engine::Ref<engine::GameObject> effectShot;
    engine::Ref<engine::GameObject> effectHint;
    // The aim lies this far above the raider's position.
    glm::vec3 offectY{0, 5, 0};
    // Shots since the guns were last started.
    int32_t hintInex = 0;

    void Init(int32_t id);
    void Start() override;
    void InitPos();
    void StartAttack();
    engine::Routine StartAttarckEnery();
    void StopAttack();
    void AtackEnery(EneryAttack* enery, float beHurt);
    void ShotBullet(const glm::vec3& start, const glm::vec3& end, float beHurt);
    engine::GameObject* CreatBullet();
    void InitBulletPos(engine::GameObject* bullet);
    void MshootCallBack();
    engine::GameObject* Effect(EffectType type);
    glm::vec3 GetSymmetryPoint(const glm::vec3& point) const;
    EneryAttack* mTargetEnery() const;
    float timeIntervl() const;
    bool IsFiring() const { return mFiring; }

private:
    engine::RoutineHandle mLoop;
    bool mFiring = false;
    engine::Tween mRest;
};

}  // namespace game
