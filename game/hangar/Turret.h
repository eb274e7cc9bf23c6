#pragma once
// The war part of a turret building: its saved health record, health bar and
// break state, and during an assault its aim at the last listed pirate and
// its shots, one projectile template and muzzle effect per level.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/hangar/WarBuildUnit.h"
#include "game/hangar/WarInfo.h"
#include "game/hangar/WarUnit.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Enemy;
class EnergyBuild;
struct ConstructInfo;

enum class TurretAniEnum : int32_t { Stand = 0, Atk = 1, Born = 2 };

class Turret : public WarBuildUnit<TurretInfo> {
public:
    static constexpr const char* CanvasPath = "Prefabs/Scene/Role/Canvas.prefab";
    // The turrets' own pools, apart from the mine batteries' "TurretBullet0".
    static std::string BulletPool(int32_t level) { return "StationTurretBullet" + std::to_string(level); }

    engine::Ref<engine::Transform> shootPos;
    engine::Ref<engine::Transform> beShootPos;
    engine::Ref<EnergyBuild> turretMachine;
    std::shared_ptr<ConstructInfo> constructInfo;
    std::vector<std::string> fireTemplateArr{"Prefabs/Scene/War/TurretFire0", "Prefabs/Scene/War/TurretFire1",
                                             "Prefabs/Scene/War/TurretFire2"};
    std::vector<std::string> bulletTemplateArr{"Prefabs/Scene/War/TurretBullet0", "Prefabs/Scene/War/TurretBullet1",
                                               "Prefabs/Scene/War/TurretBullet2"};
    engine::Ref<engine::GameObject> fireEffectArr[3];
    engine::Ref<Enemy> enemy;
    float timer = 0;
    engine::Ref<engine::Animator> barrelAnimator;
    engine::Ref<engine::Animator> baseAnimator;
    engine::Ref<engine::Animator> energyAnimator;
    TurretAniEnum curAni = TurretAniEnum::Stand;
    bool isFireEffectShow = false;
    bool isInWar = false;

    void Awake() override;
    void Update() override;
    void VisitFields(engine::Visitor& v) override;

    // IWarUnit
    float AtkNum() override;
    WarUnitEnum UnitEnum() override { return WarUnitEnum::AtkBuild; }
    engine::Transform* ShootPos() override;
    engine::Transform* BeShootPos() override;
    void Atk(engine::Transform* target) override;

    // IWarBuild
    void OnNormal() override;
    void OnBreak() override;
    void OnBuildDestroy() override;
    void OnMaintainOver() override;
    void OnLevelUp(int32_t level) override;

    void FindEnemy();
    bool CheckEnemyInAtkDistance(engine::Transform* target);
    void PlayAni(TurretAniEnum ani);
    void SetAnimator();
    void ShowAtkEffect(int32_t turretLevel);
    void HideAtkEffect();

protected:
    std::vector<std::shared_ptr<TurretInfo>>& SavedList() override;
    bool TakeLevelRow(TurretInfo& record, int32_t level) override;
    void OnHitTaken() override { isInWar = true; }

private:
    engine::Ref<engine::GameObject> animatedModel;
};

}  // namespace game
