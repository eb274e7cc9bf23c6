#pragma once
// The six states of a station worker and the argument records of their
// steps: idle, walking, building, collecting, sleeping and dying.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/core/Callback.h"
#include "game/station/roles/FSMSystem.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BaseBuilding;
class BaseCollectThing;
class RoleCanvas;
class SpaceMan;
struct SpacemanInfo;

class WalkArgs : public BaseStateArgs {
public:
    glm::vec3 target{0, 0, 0};
    bool isTargetMoving = false;
    engine::Ref<engine::Transform> movingTarget;
    bool isLookingTargetAlways = true;
    // Take off with a turn first; false: fly and move at once.
    bool isJump = true;
    glm::vec3 offset{0, 0, 0};
    float checkDistance = 1;
    Action doBeforeWalk;
    // On arrival, before the worker's next step.
    Action callBack;
};

class BuildArgs : public BaseStateArgs {
public:
    engine::Ref<BaseBuilding> building;
};

class CollectArgs : public BaseStateArgs {
public:
    engine::Ref<BaseCollectThing> target;
};

class SleepArgs : public BaseStateArgs {
public:
    // The length of a new sleep, timed from when the worker lies down (0: a
    // sleep being resumed keeps its saved times).
    float newSleepTime = 0;
};

// What all six share: the worker of the same object.
class SpacemanState : public BaseFSMState {
public:
    engine::Ref<SpaceMan> spaceMan;
    void Awake() override;

protected:
    SpaceMan* Man() const { return spaceMan.get(); }
    // The notification comes from this worker and this state is current.
    bool Own(engine::GameObject* obj) const;
};

class IdleState : public SpacemanState {
public:
    int32_t animIndex = 4;
    int32_t lastIndex = -1;
    int32_t idleAniCount = 0;
    engine::Ref<RoleCanvas> canvas;

    // Idle clips of the workers 0 to 5.
    static int32_t IdleClipCount(int32_t spacemanId);

    void OnEnter(const StateArgsList& objs) override;
    void DoAfterLeaving(BaseFSMState* nextState) override;

protected:
    void OnAnimationComplete(engine::GameObject* obj, std::string anim) override;

private:
    RoleCanvas* Canvas();
    void PlayNextIdle();
};

class WalkState : public SpacemanState {
public:
    std::shared_ptr<WalkArgs> walkArgs;
    bool isWalking = false;
    std::vector<engine::Ref<engine::Transform>> gasList;

    void Awake() override;
    void OnEnter(const StateArgsList& objs) override;
    void DoAfterLeaving(BaseFSMState* nextState) override;
    void Update() override;
    void ShowGas();
    void HideGas();
};

class BuildState : public SpacemanState {
public:
    static constexpr const char* RaisePath = "Prefabs/Scene/effect/Raise";

    std::shared_ptr<BuildArgs> buildArgs;
    float timer = 0;
    float totalTime = 0;
    bool isBuilding = false;
    engine::Ref<engine::GameObject> hammer, hoe, besom;
    engine::Ref<engine::Transform> knockEffectPos;
    engine::Ref<engine::GameObject> knockEffect;
    engine::Ref<engine::GameObject> dustEffect;
    int32_t knockSoundCount = 0;
    float knockSoundVolume = 1;

    void Awake() override;
    void OnEnter(const StateArgsList& objs) override;
    void DoAfterLeaving(BaseFSMState* nextState) override;
    void Update() override;

protected:
    void OnAnimationEvent(engine::GameObject* obj, std::string anim) override;

private:
    void PlayKnockEffect();
    void PlayDustEffect(engine::GameObject* tool, const glm::vec3& localPos);
    void HideTools();
};

class CollectState : public SpacemanState {
public:
    std::shared_ptr<CollectArgs> collectArgs;
    float timer = 0;
    float totalTime = 0;
    bool isCollecting = false;
    engine::Ref<engine::Transform> collectThingsParent;
    engine::Ref<engine::GameObject> collectGo;

    void Awake() override;
    void OnEnter(const StateArgsList& objs) override;
    void Update() override;
    // The end of the collect job: the carried thing goes back to its pool.
    void OnCollectTaskOver();
};

class SleepState : public SpacemanState {
public:
    // Where a worker goes when it wakes.
    static constexpr glm::vec3 kWakeWalkTarget{-31, 8, -11};

    engine::Ref<engine::GameObject> sleepHeader;
    std::shared_ptr<SpacemanInfo> spacemanInfo;

    void OnEnter(const StateArgsList& objs) override;
    void DoAfterLeaving(BaseFSMState* nextState) override;
    void Update() override;
    // The tap on the sleep icon.
    void OnSleepHeaderClick();
};

class DieState : public SpacemanState {
public:
    float timer = 0;
    double countDownTime = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnEnter(const StateArgsList& objs) override;
    void Update() override;
    void OnImmediatelyRevive(int32_t spacemanId);

private:
    bool subscribedRevive = false;
};

}  // namespace game
