#pragma once
// A pirate of the station's war: a role on the shared state machine that
// flies at the nearest turret, then the nearest accumulator, fights the
// spacemen it meets and those that shoot it, and flies back to its spawn
// point when nothing is left to attack.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "game/guide/GuideManager.h"
#include "game/hangar/WarInfo.h"
#include "game/hangar/WarUnit.h"
#include "game/station/roles/FSMSystem.h"

namespace engine {
class Transform;
}

namespace game {

class BaseCanvas;

enum class EnemyAniEnum : int32_t { Stand = 0, Fly = 1, Atk = 2, Die = 3 };

class Enemy : public BaseRole, public IWarUnit {
public:
    static constexpr const char* BulletPath = "Prefabs/Scene/War/EnemyBullet.prefab";
    // Frames of 0.017 s before the first pirate's tutorial check.
    static constexpr int32_t kGuideCheckFrames = 120;

    engine::Ref<engine::Transform> shootPos;
    engine::Ref<engine::Transform> beShootPos;
    std::shared_ptr<EnemyInfo> Info;
    EnemyAniEnum curAniEnum = EnemyAniEnum::Stand;
    std::shared_ptr<engine::PrefabAsset> bulletTemplate;
    engine::Ref<BaseCanvas> canvas;
    std::deque<EnemyAniEnum> aniQueue;
    static inline bool sIsCheckFightGuide = false;

    void Init(std::shared_ptr<EnemyInfo> enemyInfo);
    void PlayAni(EnemyAniEnum aniEnum);
    void PlayAniQueue();
    engine::Transform* FindNearestAliveAtkBuild();
    engine::Transform* FindNearestElectricBuild();
    // One flight step toward `target` at the pirate's speed.
    void FlyStep(const glm::vec3& target);
    // The press on the pirate's collider.
    void OnMouseDown();

    // IWarUnit
    float AtkNum() override { return Info ? Info->atk : 0; }
    float Blood() override { return Info ? Info->blood : 0; }
    WarUnitEnum UnitEnum() override { return WarUnitEnum::Enemy; }
    engine::Transform* ShootPos() override { return shootPos.get(); }
    engine::Transform* BeShootPos() override { return beShootPos.get(); }
    void Atk(engine::Transform* target) override;
    bool BeAttacked(engine::Transform* attacker) override;

    void Update() override;
    void VisitFields(engine::Visitor& v) override;

    // The tutorial check slows the clock to a tenth; the clock is whole again
    // when that sub-step ends, at the latest when the war ends.
    static void RestoreClock();
    static void OnGuideSubStepOver(GuideMainStep mainId, int32_t stepIndex);

private:
    void CheckFightGuide();
    static inline bool sClockSlowed = false;
    static inline GuideMainStep sSlowMainId{};
    static inline int32_t sSlowStepIndex = -1;
};

}  // namespace game
