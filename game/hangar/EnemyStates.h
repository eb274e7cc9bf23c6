/*
 * Splits a pirate's behaviour into goals that hand over to one another through the state machine.
 * The two find states share their flight in a common base and supply the building through small
 * hooks; they differ in what they look for and in where they turn when nothing is found. Whoever
 * starts an attack passes the target in a record, which the attack state keeps until it is given
 * another.
 */
#pragma once
// The six states of a pirate and the record of its attack state.

#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/hangar/WarUnit.h"
#include "game/station/roles/FSMSystem.h"

namespace engine {
class Transform;
}

namespace game {

class Enemy;

struct EnemyAtkArgs : public BaseStateArgs {
    // A Ref, so a target destroyed during the fight reads as null and EnemyAtkState goes back to
    // searching.
    engine::Ref<engine::Transform> target;
    WarUnitEnum targetType = WarUnitEnum::Spaceman;

    EnemyAtkArgs() = default;
    EnemyAtkArgs(engine::Transform* t, WarUnitEnum type) : target(t), targetType(type) {}
};

class EnemyIdleState : public BaseFSMState {
public:
    void OnEnter(const StateArgsList& objs) override;
};

// Flies to a building of one kind; a spaceman in range comes first.
class EnemyFindBuildState : public BaseFSMState {
public:
    engine::Ref<Enemy> enemyComponent;
    // Lowered by EnterFind, so each entry starts one turn toward the building instead of one per
    // update.
    bool isLookAtBuild = false;
    engine::Tweener lookAtTween;

    void Awake() override;
    void Update() override;

protected:
    void EnterFind();
    void LeaveFind();
    // May be null, before a building is chosen or after ClearTarget; Update then does nothing.
    virtual engine::Transform* Target() const = 0;
    virtual void ClearTarget() = 0;
    virtual WarUnitEnum TargetType() const = 0;
};

class EnemyFindAtkBuildState : public EnemyFindBuildState {
public:
    engine::Ref<engine::Transform> atkBuild;

    void OnEnter(const StateArgsList& objs) override;
    void DoAfterLeaving(BaseFSMState* nextState) override;

protected:
    engine::Transform* Target() const override { return atkBuild.get(); }
    void ClearTarget() override { atkBuild = nullptr; }
    WarUnitEnum TargetType() const override { return WarUnitEnum::AtkBuild; }
};

class EnemyFindElectricBuildState : public EnemyFindBuildState {
public:
    engine::Ref<engine::Transform> electricBuild;

    void OnEnter(const StateArgsList& objs) override;
    void DoAfterLeaving(BaseFSMState* nextState) override;

protected:
    engine::Transform* Target() const override { return electricBuild.get(); }
    void ClearTarget() override { electricBuild = nullptr; }
    WarUnitEnum TargetType() const override { return WarUnitEnum::ElectricBuild; }
};

class EnemyAtkState : public BaseFSMState {
public:
    std::shared_ptr<EnemyAtkArgs> atkArgs;
    engine::Ref<Enemy> enemyComponent;

    void Awake() override;
    void OnEnter(const StateArgsList& objs) override;
    void Update() override;
    // Swaps the target without a transition, so the next Update already turns to the new one. The
    // record must not be null, or Update does nothing and the pirate stays in this state.
    void ChangeAtkArgs(std::shared_ptr<EnemyAtkArgs> args) { atkArgs = std::move(args); }

protected:
    void OnAnimationEvent(engine::GameObject* obj, std::string anim) override;
};

class EnemyRetreatState : public BaseFSMState {
public:
    engine::Ref<Enemy> enemyComponent;

    void Awake() override;
    void OnEnter(const StateArgsList& objs) override;
    void Update() override;
    // Counts the retreat when the next state is idle.
    void DoAfterLeaving(BaseFSMState* nextState) override;
};

class EnemyDieState : public BaseFSMState {
public:
    void OnEnter(const StateArgsList& objs) override;
};

}  // namespace game
