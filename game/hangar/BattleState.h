#pragma once
// The spaceman's battle state, one more state of his machine: jets lit, gun
// out, health bar up, he flies at a pirate and shoots it until no pirate
// with health is left. It is also his war unit, which pirates aim at.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "game/hangar/WarUnit.h"
#include "game/station/RoleData.h"
#include "game/station/roles/FSMSystem.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Enemy;
class RoleCanvas;
class SpaceMan;

class BattleState : public BaseFSMState, public IWarUnit {
public:
    // A template of our own: the spaceman's template sets none.
    static constexpr const char* BulletPath = "Prefabs/Scene/War/SpacemanBullet";

    engine::Ref<engine::Transform> shootPos;
    engine::Ref<engine::Transform> beShootPos;
    engine::Ref<SpaceMan> spaceMan;
    engine::Ref<engine::GameObject> gun;
    std::vector<engine::Ref<engine::Transform>> gasList;
    engine::Ref<Enemy> enemy;
    std::shared_ptr<engine::PrefabAsset> bulletTemplate;
    engine::Ref<RoleCanvas> canvas;

    void Awake() override;
    void OnDestroy() override;
    void OnEnter(const StateArgsList& objs) override;
    void DoAfterLeaving(BaseFSMState* nextState) override;
    void Update() override;
    void VisitFields(engine::Visitor& v) override;

    std::shared_ptr<SpacemanInfo> Info();
    Enemy* GetNearEnemy();
    void ShowGas();
    void HideGas();
    void OnAssignEnemy(Enemy* pressed);
    void SetEnemy(Enemy* e);
    void LoadBulletTemplate();

    // IWarUnit
    float AtkNum() override;
    float Blood() override;
    WarUnitEnum UnitEnum() override { return WarUnitEnum::Spaceman; }
    engine::Transform* ShootPos() override { return shootPos.get(); }
    engine::Transform* BeShootPos() override { return beShootPos.get(); }
    void Atk(engine::Transform* target) override;
    bool BeAttacked(engine::Transform* attacker) override;

protected:
    void OnAnimationEvent(engine::GameObject* obj, std::string anim) override;

private:
    std::shared_ptr<SpacemanInfo> info;
    bool listening = false;
};

}  // namespace game
