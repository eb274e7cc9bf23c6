#pragma once
// One station worker in the scene, bound to its saved entry: it turns a job
// into state steps, walks into and out of buildings with a door queue, plays
// its animations, spends stamina on finished jobs and sleeps when it has none.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Object.h"
#include "game/core/Callback.h"
#include "game/station/RoleData.h"
#include "game/station/roles/FSMSystem.h"
#include "game/station/roles/SpacemanTask.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class BaseQueueBuild;
class RoleCanvas;
class SpacemanHeader;

enum class SpacemanAniEnum : int32_t {
    Idle = 0,
    Jump = 1,
    Fly = 2,
    Atk = 3,
    Work = 4,
    Farming = 5,
    Graze = 6,
    Maintain = 7,
    Collect = 8,
    Sleep = 9,
    Die = 10,
    Call = 11,
    Clean = 12,
};

const char* SpacemanAniName(SpacemanAniEnum e);

struct TaskStep {
    std::shared_ptr<BaseStateArgs> args;
    std::type_index type = typeid(void);
};

class SpaceMan : public BaseRole {
public:
    // The saved entry itself; set only by Init.
    std::shared_ptr<SpacemanInfo> Info;
    std::shared_ptr<SpacemanTask> spacemanTask;
    std::deque<TaskStep> taskSteps;
    // Waiting in a door queue.
    bool isTaskPause = false;
    std::shared_ptr<SpacemanHeader> spacemanHeader;
    SpacemanAniEnum curAniEnum = SpacemanAniEnum::Idle;
    bool isReadyBattle = false;
    engine::Ref<RoleCanvas> roleCanvas;
    // The door queue joined last and not yet left.
    engine::Ref<BaseQueueBuild> queuedBuild;

    SpaceMan();
    ~SpaceMan() override;

    virtual void Init(std::shared_ptr<SpacemanInfo> info);
    void ExecuteTask(std::shared_ptr<SpacemanTask> task);
    void ExecuteSleepTask();
    void PauseTask() { isTaskPause = true; }
    // Called by the door queue when it lets the worker in.
    virtual void ResumeTask();
    void SetCanWork();
    void PlayAni(SpacemanAniEnum aniEnum);
    void PlayIdleAni(int32_t idx);
    void ReadyBattle();
    void OverBattle() { isReadyBattle = false; }
    void FlyOutFromShip(Action callBack);
    void OnNextStep() override;

    SpacemanHeader* GetSpacemanHeader() const { return spacemanHeader.get(); }
    RoleCanvas* GetRoleCanvas() const { return roleCanvas.get(); }
    bool IsIdle() const;

    void Update() override;
    void OnDestroy() override;

private:
    void InitInBuild();
    void SetTaskSteps();
    void SetWalkTaskSteps();
    void SetCollectTaskSteps();
    void SetBuildTaskStep();
    void SetSleepTaskSteps();
    void SetBattleTaskSteps();
    void CheckQueueBuild(BaseQueueBuild* nextQueueBuild);
    void EnterQueueBuild(BaseQueueBuild* queueBuild);
    void ExitQueueBuild(BaseQueueBuild* queueBuild);
    void OnDeleteTask(int32_t taskId);
    void ExecuteBattleTask();
    // The door queue of the building recorded in the entry, or null.
    BaseQueueBuild* CurrentQueueBuild() const;
    void ShowStaminaWhenLow();
    template <class State>
    void AddStep(std::shared_ptr<BaseStateArgs> args) {
        taskSteps.push_back(TaskStep{std::move(args), typeid(State)});
    }
    bool subscribed = false;
};

}  // namespace game
