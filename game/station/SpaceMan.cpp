/*
 * Runs one station worker through its jobs as a queue of states. A job is broken into steps, each
 * a state type with its arguments; OnNextStep starts them in turn and, when none is left, settles
 * the job with its callback and stamina cost, then picks sleep, idle or battle. Buildings with a
 * queue put their own entering and leaving walks ahead of the work, and the job pauses at the door
 * until ResumeTask. Health, stamina, position and the current building live in the shared Info
 * entry, so Init has to supply it first.
 */
#include "game/station/SpaceMan.h"

#include <algorithm>
#include <any>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/station/BaseCollectThing.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/CapacityMachines.h"
#include "game/station/buildings/QueueBuilds.h"
#include "game/hangar/BattleState.h"
#include "game/station/roles/RoleCanvas.h"
#include "game/station/roles/RoleEventKey.h"
#include "game/station/roles/RoleMacros.h"
#include "game/station/roles/SpacemanStates.h"

namespace game {

ENGINE_REGISTER_CLASS(SpaceMan);

// Names for log text, separate from the animator's state names in AniState. A value not listed
// gives an empty string.
const char* SpacemanAniName(SpacemanAniEnum e) {
    switch (e) {
        case SpacemanAniEnum::Idle: return "Idle";
        case SpacemanAniEnum::Jump: return "Jump";
        case SpacemanAniEnum::Fly: return "Fly";
        case SpacemanAniEnum::Atk: return "Atk";
        case SpacemanAniEnum::Work: return "Work";
        case SpacemanAniEnum::Farming: return "Farming";
        case SpacemanAniEnum::Graze: return "Graze";
        case SpacemanAniEnum::Maintain: return "Maintain";
        case SpacemanAniEnum::Collect: return "Collect";
        case SpacemanAniEnum::Sleep: return "Sleep";
        case SpacemanAniEnum::Die: return "Die";
        case SpacemanAniEnum::Call: return "Call";
        case SpacemanAniEnum::Clean: return "Clean";
    }
    return "";
}

namespace {
// The animator state of each kind; none for Idle (its clips go by number).
const char* AniState(SpacemanAniEnum e) {
    switch (e) {
        // The one state here whose name does not follow its kind.
        case SpacemanAniEnum::Jump: return "talk_off";
        case SpacemanAniEnum::Fly: return "fly";
        case SpacemanAniEnum::Atk: return "atk";
        case SpacemanAniEnum::Work: return "work";
        case SpacemanAniEnum::Farming: return "farming";
        case SpacemanAniEnum::Graze: return "graze";
        case SpacemanAniEnum::Maintain: return "maintain";
        case SpacemanAniEnum::Collect: return "collect";
        case SpacemanAniEnum::Sleep: return "sleep";
        case SpacemanAniEnum::Die: return "die";
        case SpacemanAniEnum::Call: return "call";
        case SpacemanAniEnum::Clean: return "clean";
        default: return nullptr;
    }
}

// Gives an empty list when there is no build manager, so callers treat that the same as no rest
// room built.
std::vector<BaseBuilding*> RestRooms() {
    if (!BuildManager::HasInstance()) return {};
    return BuildManager::Instance()->GetRestRoom();
}

// Looks the building up by the saved type and id instead of holding a pointer, so it also works
// for a worker just loaded from a save.
BaseBuilding* BuildingOf(const SpacemanInfo& info) {
    if (!BuildManager::HasInstance()) return nullptr;
    return BuildManager::Instance()->GetBuilding(info.buildType, info.buildId);
}
}  // namespace

SpaceMan::SpaceMan() = default;
SpaceMan::~SpaceMan() = default;

// The type must match exactly: a state derived from IdleState does not count as idle, nor does a
// worker that has no state yet.
bool SpaceMan::IsIdle() const {
    FSMSystem* fsm = FsmSystem();
    BaseFSMState* now = fsm ? fsm->NowState() : nullptr;
    return now && now->IsExactly<IdleState>();
}

// Binds the worker to its saved entry and restores where it was. The starting state is chosen
// last, once the header, the event handler, the position and the canvas are ready for the steps it
// may start.
void SpaceMan::Init(std::shared_ptr<SpacemanInfo> info) {
    Info = std::move(info);
    if (!Info) return;
    spacemanHeader = std::make_shared<SpacemanHeader>();
    spacemanHeader->Init(transform()->FindDeep("ImagePos"));
    if (!subscribed) {
        subscribed = true;
        EventManager::Instance()->AddEvent(RoleEventKey::DeleteSpacemanTask, this, &SpaceMan::OnDeleteTask);
    }
    transform()->SetPosition(Info->worldPos);
    InitInBuild();
    roleCanvas = engine::Ref<RoleCanvas>(GetComponentInChildren<RoleCanvas>(true));
    if (RoleCanvas* c = roleCanvas.get()) {
        c->Init();
        c->HideAllHeadInfo();
    }
    // Covers stamina 1 to 3. At 0 the worker is sent to sleep below instead.
    if (Info->stamina > 0 && Info->stamina <= 3) ShowStaminaWhenLow();
    FSMSystem* fsm = FsmSystem();
    // Health is checked before stamina, so a dead worker that is also exhausted does not go to
    // bed.
    if (Info->blood <= 0) {
        if (fsm) fsm->Transition<DieState>();
    } else if (Info->stamina <= 0) {
        ExecuteSleepTask();
    } else if (fsm) {
        fsm->Transition<IdleState>();
    }
}

// Hands a worker saved inside a building back to it without walking in again. If the building or
// its queue cannot be found, nothing is changed, the saved flag included.
void SpaceMan::InitInBuild() {
    if (!Info->isInBuild) return;
    BaseBuilding* b = BuildingOf(*Info);
    BaseQueueBuild* q = b ? b->GetQueueBuild() : nullptr;
    if (!q) return;
    q->AddRoleToEnterList(transform());
    q->CloseDoor();
}

void SpaceMan::ShowStaminaWhenLow() {
    // Both values are packed as int32_t, and std::any gives a value back only for its exact type,
    // so the reader has to ask for that type.
    if (RoleCanvas* c = roleCanvas.get())
        c->ShowHeadInfo(RoleHeadInfoEnum::Stamina, {std::any(Info->stamina), std::any(Info->totalStamina)});
}

void SpaceMan::Update() {
    if (!Info) return;
    // Written every frame, so the saved entry holds the latest place for the next time the worker
    // is created.
    Info->worldPos = transform()->position();
    // A worker with no stamina waits idle until a rest room is built.
    if (Info->stamina <= 0 && Info->blood > 0 && IsIdle() && !RestRooms().empty()) ExecuteSleepTask();
}

void SpaceMan::OnDestroy() {
    if (!subscribed) return;
    subscribed = false;
    EventManager::Instance()->DelEvent(RoleEventKey::DeleteSpacemanTask, this, &SpaceMan::OnDeleteTask);
}

// Replaces whatever job was running, along with its remaining steps, and starts the first new step
// at once unless the worker is paused.
void SpaceMan::ExecuteTask(std::shared_ptr<SpacemanTask> task) {
    spacemanTask = std::move(task);
    if (!spacemanTask) return;
    taskSteps.clear();
    SetTaskSteps();
    OnNextStep();
}

// Sends the worker to bed without a posted job. The step list is checked here because OnNextStep
// would take an empty one for a finished job. When no rest room exists, Update tries again once
// one is built.
void SpaceMan::ExecuteSleepTask() {
    auto task = std::make_shared<SpacemanTask>();
    task->taskEnum = TaskEnum::Sleep;
    spacemanTask = task;
    taskSteps.clear();
    SetSleepTaskSteps();
    if (taskSteps.empty()) {
        // No rest room: the worker stays idle and takes no job until one is built.
        spacemanTask.reset();
        if (FSMSystem* fsm = FsmSystem()) fsm->Transition<IdleState>();
        return;
    }
    OnNextStep();
}

// Continues a job held at a building's door. With no steps waiting it only clears the flag, since
// calling OnNextStep then would settle the job.
void SpaceMan::ResumeTask() {
    isTaskPause = false;
    if (!taskSteps.empty()) OnNextStep();
}

void SpaceMan::SetCanWork() {
    if (Info) Info->isCanUse = true;
}

// The builders below only append steps, and steps run in the order added, so any leaving or
// entering walk has to be added before the work.
void SpaceMan::SetTaskSteps() {
    switch (spacemanTask->taskEnum) {
        case TaskEnum::Walk: SetWalkTaskSteps(); break;
        case TaskEnum::Collect: SetCollectTaskSteps(); break;
        case TaskEnum::Build: SetBuildTaskStep(); break;
        case TaskEnum::Sleep: SetSleepTaskSteps(); break;
        case TaskEnum::Battle: SetBattleTaskSteps(); break;
    }
}

void SpaceMan::SetWalkTaskSteps() {
    // Passing null means no building is needed: a worker that is inside one walks out first.
    CheckQueueBuild(nullptr);
    if (!spacemanTask->walkTarget) {
        engine::Log::Error("SpaceMan: a walk job without a position");
        return;
    }
    auto walk = std::make_shared<WalkArgs>();
    walk->target = *spacemanTask->walkTarget;
    AddStep<WalkState>(walk);
}

void SpaceMan::SetCollectTaskSteps() {
    // The icon stays up until OnNextStep settles the collect job.
    if (spacemanHeader) spacemanHeader->ShowHeaderIcon(HeaderState::CollectRun, 0);
    auto* thing = dynamic_cast<BaseCollectThing*>(spacemanTask->taskPublisher.get());
    if (!thing) {
        engine::Log::Error("SpaceMan: a collect job whose publisher is not a collectable thing");
        return;
    }
    BaseQueueBuild* q = thing->GetQueueBuild();
    CheckQueueBuild(q);
    auto walk = std::make_shared<WalkArgs>();
    // The thing may move on the way, so the walk is given its transform instead of a fixed point.
    walk->isTargetMoving = true;
    walk->movingTarget = engine::Ref<engine::Transform>(thing->transform());
    // With a queue building the last stretch runs inside it, so the walk neither jumps nor keeps
    // turning towards the target.
    if (q) {
        walk->isLookingTargetAlways = false;
        walk->isJump = false;
    }
    AddStep<WalkState>(walk);
    auto collect = std::make_shared<CollectArgs>();
    collect->target = engine::Ref<BaseCollectThing>(thing);
    AddStep<CollectState>(collect);
}

void SpaceMan::SetBuildTaskStep() {
    if (spacemanHeader) spacemanHeader->ShowHeaderIcon(HeaderState::BuildRun, 0);
    auto* building = dynamic_cast<BaseBuilding*>(spacemanTask->taskPublisher.get());
    if (!building) {
        engine::Log::Error("SpaceMan: a build job whose publisher is not a building");
        return;
    }
    BaseQueueBuild* q = building->GetQueueBuild();
    // Only a building that must be worked on from inside is entered. For others null is passed,
    // which also brings the worker out of any building it is in.
    CheckQueueBuild(q && q->isNeedBuildInside ? q : nullptr);
    auto walk = std::make_shared<WalkArgs>();
    engine::Transform* stand = building->GetStandPos();
    // Without a standing place the worker goes to the building's own position.
    walk->target = stand ? stand->position() : building->transform()->position();
    walk->isJump = q == nullptr;
    AddStep<WalkState>(walk);
    auto build = std::make_shared<BuildArgs>();
    build->building = engine::Ref<BaseBuilding>(building);
    AddStep<BuildState>(build);
}

void SpaceMan::SetSleepTaskSteps() {
    // Time left over means an interrupted sleep, which skips the choice of a room and goes on at
    // the end of this method.
    if (Info->remainSleepTime <= 0) {
        std::vector<BaseBuilding*> rooms = RestRooms();
        if (rooms.empty()) {
            engine::Log::Info("休息仓列表长度为0");
            return;
        }
        BaseBuilding* room = nullptr;
        for (BaseBuilding* r : rooms) {
            // Picks the highest level among rooms not working; on a tie the first stays. With
            // levels 1 free, 3 working and 2 free, the level 2 room is taken.
            if (r->constructInfo->machineState == MachineState::Working) continue;
            if (!room || r->constructInfo->level > room->constructInfo->level) room = r;
        }
        // If all rooms are working, the worker goes to the first one.
        if (!room) room = rooms.front();
        BaseQueueBuild* q = room->GetQueueBuild();
        CheckQueueBuild(q);
        auto* rq = dynamic_cast<RestRoomQueueBuild*>(q);
        if (rq && rq->restPos) {
            auto walk = std::make_shared<WalkArgs>();
            walk->target = rq->restPos->position();
            walk->isJump = false;
            AddStep<WalkState>(walk);
        }
        // The sleep is timed once the worker lies down: one still waiting at
        // the door when the game ends queues again at the next launch. A room
        // without a rest position still sets its length.
        auto sleep = std::make_shared<SleepArgs>();
        if (auto* machine = dynamic_cast<RestRoomMachine*>(room)) sleep->newSleepTime = machine->GetTotalSleepTime();
        AddStep<SleepState>(sleep);
        return;
    }
    // For a worker still inside its room, the machine is started again along with the resumed
    // sleep. The step below carries no new sleep length.
    if (Info->isInBuild)
        if (auto* machine = dynamic_cast<RestRoomMachine*>(BuildingOf(*Info))) machine->StartWork();
    AddStep<SleepState>(std::make_shared<SleepArgs>());
}

void SpaceMan::SetBattleTaskSteps() {
    // A worker inside a building has to walk out before the battle state starts.
    CheckQueueBuild(nullptr);
    AddStep<BattleState>(std::make_shared<BaseStateArgs>());
}

// Relies on the building saved in Info. EnterQueueBuild writes that before the worker arrives, so
// it tells where the worker is only while isInBuild is set.
BaseQueueBuild* SpaceMan::CurrentQueueBuild() const {
    BaseBuilding* b = BuildingOf(*Info);
    return b ? b->GetQueueBuild() : nullptr;
}

// Adds the walks needed to get from the present building, if any, to the next one, where null
// stands for outside. Call it before adding the work steps.
void SpaceMan::CheckQueueBuild(BaseQueueBuild* nextQueueBuild) {
    engine::Log::Info("CheckQueueBuild");
    if (Info->isInBuild) {
        engine::Log::Info("isInBuilding");
        // Looked up before EnterQueueBuild below overwrites the saved building with the next one.
        BaseQueueBuild* now = CurrentQueueBuild();
        if (!now) return;
        engine::Log::Info("nowQueueBuild");
        if (!nextQueueBuild) {
            ExitQueueBuild(now);
            return;
        }
        engine::Log::Info("nextQueueBuild != null");
        const BuildingConfigData* a = now->GetData();
        const BuildingConfigData* b = nextQueueBuild->GetData();
        // The same config id on both sides means staying inside with no extra steps. If either has
        // no data, the worker walks out and in again.
        if (a && b && a->id == b->id) return;
        ExitQueueBuild(now);
        EnterQueueBuild(nextQueueBuild);
        return;
    }
    engine::Log::Info("is not InBuilding");
    if (nextQueueBuild) EnterQueueBuild(nextQueueBuild);
}

// Adds two walks, one to the queue and one through the door, with the job paused between them.
void SpaceMan::EnterQueueBuild(BaseQueueBuild* queueBuild) {
    engine::Log::Info("EnterQueueBuild");
    // Saved already on setting out, while isInBuild stays false until the second walk ends.
    if (const ConstructInfo* ci = queueBuild->GetConstructInfo()) {
        Info->buildId = ci->id;
        Info->buildType = ci->type;
    }
    queueBuild->OnRoleBeforeQueue(transform());
    // Lets OnDeleteTask find the building and give up the place while the worker is not yet
    // inside.
    queuedBuild = engine::Ref<BaseQueueBuild>(queueBuild);
    // The callbacks run later, when the worker or the building may be gone, so they hold
    // references that are checked on use.
    engine::Ref<BaseQueueBuild> q(queueBuild);
    engine::Ref<SpaceMan> self(this);

    auto toQueue = std::make_shared<WalkArgs>();
    toQueue->target = queueBuild->GetEnterQueuePos();
    toQueue->callBack = Action(this, [self, q] {
        SpaceMan* man = self.get();
        BaseQueueBuild* build = q.get();
        if (!man || !build) return;
        if (RoleCanvas* c = man->GetRoleCanvas()) {
            c->HideHeadInfo(RoleHeadInfoEnum::Stamina);
            if (build->IsFull()) c->ShowHeadInfo(RoleHeadInfoEnum::Info, {std::any(std::string("排队中"))});
        }
        // Holds the job here; otherwise the end of this walk would lead straight into the walk
        // through the door.
        man->PauseTask();
        const glm::vec3 door = build->DoorPos();
        const glm::vec3 p = man->transform()->position();
        // The look target takes the worker's own height, so it turns towards the door without
        // tilting. The building hears of the arrival only after the turn.
        engine::DOLookAt(man->transform(), glm::vec3(door.x, p.y, door.z), RoleMacros::LookAtAniTime)
            .SetOwner(man)
            .OnComplete([q] {
                if (BaseQueueBuild* b = q.get()) b->OnRoleAfterQueue();
            });
    });
    AddStep<WalkState>(toQueue);

    auto inside = std::make_shared<WalkArgs>();
    inside->target = queueBuild->DoorPos() + queueBuild->EnterDoorPosOffset();
    inside->isJump = false;
    inside->callBack = Action(this, [self, q] {
        SpaceMan* man = self.get();
        BaseQueueBuild* build = q.get();
        if (!man) return;
        // Set at the end of the walk in. From here a reload puts the worker back through
        // InitInBuild.
        man->Info->isInBuild = true;
        if (build) build->OnRoleAfterEnter();
    });
    AddStep<WalkState>(inside);
}

// Adds the walk out. The building is told before the worker moves and again when it is outside,
// and the worker counts as inside until that walk ends.
void SpaceMan::ExitQueueBuild(BaseQueueBuild* queueBuild) {
    engine::Log::Info("ExitQueueBuild");
    engine::Ref<BaseQueueBuild> q(queueBuild);
    engine::Ref<SpaceMan> self(this);
    auto out = std::make_shared<WalkArgs>();
    out->target = queueBuild->DoorPos() + queueBuild->QueuePosOffset();
    out->doBeforeWalk = Action(this, [q] {
        if (BaseQueueBuild* b = q.get()) b->OnRoleBeforeExit();
    });
    out->callBack = Action(this, [self, q] {
        SpaceMan* man = self.get();
        if (!man) return;
        man->Info->isInBuild = false;
        // Cleared only if it still names this building. On a move from A to B, EnterQueueBuild has
        // already set it to B when the steps were made, so the walk out of A must leave it alone.
        if (man->queuedBuild.get() == q.get()) man->queuedBuild = {};
        if (BaseQueueBuild* b = q.get()) b->OnRoleAfterExit(man->transform());
    });
    AddStep<WalkState>(out);
}

// Starts the next step, or settles the job once none is left. While paused it does nothing, and
// the steps wait for ResumeTask.
void SpaceMan::OnNextStep() {
    if (isTaskPause) return;
    FSMSystem* fsm = FsmSystem();
    if (!fsm) return;
    if (!taskSteps.empty()) {
        // Taken off the list before the transition, so a state that ends at once moves on to the
        // following step and not to this one again.
        TaskStep step = std::move(taskSteps.front());
        taskSteps.pop_front();
        fsm->Transition(step.type, StateArgsList{step.args});
        return;
    }
    // A copy keeps the finished job alive: its callback may give the worker another one, and the
    // stamina cost below must still be that of the old job.
    std::shared_ptr<SpacemanTask> task = spacemanTask;
    if (task && task->taskEnum == TaskEnum::Collect) {
        if (auto* collect = GetComponent<CollectState>()) collect->OnCollectTaskOver();
        if (spacemanHeader) spacemanHeader->HideHeaderIcon();
    }
    if (task && task->callBack) task->callBack();
    // Stamina is spent only while a rest room is built.
    if (task && !RestRooms().empty()) {
        // With stamina 5 and a cost of 2, 3 is left and the low stamina display appears.
        Info->stamina -= task->needStamina;
        if (Info->stamina <= 3) ShowStaminaWhenLow();
    }
    // An exhausted worker sleeps before it fights; isReadyBattle stays set and is looked at again
    // when the sleep is settled. A sleep job that just ended is excepted, so it does not lead
    // directly into another.
    if (Info->stamina <= 0 && !(task && task->taskEnum == TaskEnum::Sleep)) {
        ExecuteSleepTask();
        return;
    }
    fsm->Transition<IdleState>();
    if (isReadyBattle) ExecuteBattleTask();
}

// Stops the worker if the withdrawn job is the one it holds. Its callback is not called and no
// stamina is spent.
void SpaceMan::OnDeleteTask(int32_t taskId) {
    // Each worker that ran Init receives this event, so those holding another job or none must
    // ignore it.
    if (!spacemanTask || spacemanTask->id != taskId) return;
    // A worker already inside stays there; only the door is closed.
    if (Info->isInBuild) {
        if (BaseQueueBuild* q = CurrentQueueBuild()) q->CloseDoor();
    } else if (BaseQueueBuild* q = queuedBuild.get()) {
        queuedBuild = {};
        // Waiting in the queue, or let in and still walking to the door:
        // the place is given up.
        engine::Transform* self = transform();
        const bool queued = std::any_of(q->queueRoleList.begin(), q->queueRoleList.end(),
                                        [self](const auto& r) { return r.get() == self; });
        const bool lettingIn = std::any_of(q->enterRoleList.begin(), q->enterRoleList.end(),
                                           [self](const auto& r) { return r.get() == self; });
        if (queued)
            q->queueRoleList.erase(std::remove_if(q->queueRoleList.begin(), q->queueRoleList.end(),
                                                  [self](const auto& r) { return r.get() == self; }),
                                   q->queueRoleList.end());
        // Gives back the place of a worker that was let in but has not arrived, the same way as
        // for one that walked out.
        if (lettingIn) q->OnRoleAfterExit(self);
        if ((queued || lettingIn) && roleCanvas) roleCanvas->HideHeadInfo(RoleHeadInfoEnum::Info);
    }
    // The withdrawn job's steps go with it.
    taskSteps.clear();
    // The worker may have been paused at the door. If the flag stayed set, the steps of its next
    // job would not start.
    isTaskPause = false;
    spacemanTask.reset();
    if (FSMSystem* fsm = FsmSystem()) {
        // A dead worker must not be stood up again by the change to idle.
        if (Info->blood <= 0)
            fsm->Transition<DieState>();
        else
            fsm->Transition<IdleState>();
    }
}

// Goes through ExecuteTask, so a worker inside a building gets its walk out first.
void SpaceMan::ExecuteBattleTask() {
    auto task = std::make_shared<SpacemanTask>();
    task->taskEnum = TaskEnum::Battle;
    ExecuteTask(task);
}

// An idle worker starts at once. A busy one finishes its job, and OnNextStep then sees the flag.
void SpaceMan::ReadyBattle() {
    isReadyBattle = true;
    if (IsIdle()) ExecuteBattleTask();
}

void SpaceMan::PlayAni(SpacemanAniEnum aniEnum) {
    // Asking again for the current kind must not restart its clip.
    if (aniEnum == curAniEnum) return;
    engine::Animator* ani = GetAnimator();
    const char* state = AniState(aniEnum);
    if (!state) {
        engine::Log::Error(std::string("没有设置此类型动画：") + SpacemanAniName(aniEnum));
    } else if (ani) {
        // An attack may have left another speed behind, so it is reset for each new clip.
        ani->SetSpeed(1);
        ani->CrossFadeInFixedTime(state, RoleMacros::AniTransitionRate);
        // The speed fits one attack clip into one attack interval: a 1.2 second clip with an
        // interval of 0.6 plays at speed 2. Without a positive interval the speed is 0 and the
        // clip stands still.
        if (aniEnum == SpacemanAniEnum::Atk)
            ani->SetSpeed(Info && Info->atkInterval > 0 ? ani->GetClipLength("atk") / Info->atkInterval : 0);
    }
    curAniEnum = aniEnum;
}

// Does not check the current kind, so one numbered idle clip can follow another. Recording Idle
// also lets PlayAni start the next kind, even the one played before.
void SpaceMan::PlayIdleAni(int32_t idx) {
    curAniEnum = SpacemanAniEnum::Idle;
    if (engine::Animator* ani = GetAnimator()) {
        ani->SetSpeed(1);
        ani->CrossFadeInFixedTime("Idle_" + std::to_string(idx), RoleMacros::AniTransitionRate);
    }
}

// Moves the worker to a fixed point in one second while it grows from scale 1 to 1.4. The callback
// belongs to the move alone and may be empty.
void SpaceMan::FlyOutFromShip(Action callBack) {
    transform()->SetLocalScale(glm::vec3(1));
    PlayAni(SpacemanAniEnum::Fly);
    if (auto* walk = GetComponent<WalkState>()) walk->ShowGas();
    // The point looked at lies 4 units straight below the end of the flight.
    transform()->LookAt(glm::vec3(-5, 9.5f, -15));
    engine::DOMove(transform(), glm::vec3(-5, 13.5f, -15), 1).SetOwner(this).OnComplete([callBack] {
        if (callBack) callBack();
    });
    engine::DOScale(transform(), 1.4f, 1).SetOwner(this);
}

}  // namespace game
