/*
 * Drives station workers through jobs, rest, death and revival by building game objects in code,
 * stepping frames and reading the outcome from the state machine, the role info and the log. Jobs
 * reach a worker by three ways: pushed into the manager's list, raised on the event bus, or handed
 * straight to ExecuteTask. The manager and the bus are singletons, so a worker or job left in
 * their lists would be seen by later steps. The second fixture adds the shipped resources for
 * tests that need real tables, templates and animations. The machine's switching order is checked
 * apart, with probe states that write to a shared journal.
 */
#include "tests/game/ui/UiFixture.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "game/core/TimeManager.h"
#include "game/station/RoleData.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/BuildGroups.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/CapacityMachines.h"
#include "game/station/buildings/QueueBuilds.h"
#include "engine/render/Camera.h"
#include "game/station/roles/RoleCanvas.h"
#include "game/station/roles/RoleEventKey.h"
#include "game/station/roles/SpacemanStates.h"
#include "game/station/roles/WalkControl.h"
#include "engine/tween/Tween.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// States that write their hooks into one journal.
std::vector<std::string> gJournal;

// Each hook notes the machine's current state next to its own argument, so the journal shows at
// which point of a switch NowState changes.
class ProbeState : public BaseFSMState {
public:
    std::string tag = "?";
    // When true, the check hook vetoes the switch into this state.
    bool refuse = false;
    bool DoBeforeEntering(BaseFSMState* last, const StateArgsList&) override {
        // Written before the return, so that a refused switch leaves its trace too.
        gJournal.push_back("check " + tag + " from " + Tag(last) + " now " + Tag(fsmSystem->NowState()));
        return !refuse;
    }
    void OnEnter(const StateArgsList& objs) override {
        gJournal.push_back("enter " + tag + " now " + Tag(fsmSystem->NowState()) + " args " +
                           std::to_string(objs.size()));
    }
    void DoAfterLeaving(BaseFSMState* next) override {
        gJournal.push_back("leave " + tag + " for " + Tag(next) + " now " + Tag(fsmSystem->NowState()));
    }
    // A null state gives "none" and a state that is not a probe gives "other"; dynamic_cast yields
    // null for both, so the second test has to tell them apart.
    static std::string Tag(BaseFSMState* s) {
        auto* p = dynamic_cast<ProbeState*>(s);
        return p ? p->tag : (s ? "other" : "none");
    }
};
// Transition picks its target by type, so two distinct types are needed although neither adds
// anything.
class ProbeA : public ProbeState {};
class ProbeB : public ProbeState {};

// A building whose door queue is its own component.
class QueuedBuilding : public BaseBuilding {
public:
    // Looked up on each call, so the queue component may be added after the building, as the
    // door-queue test does.
    BaseQueueBuild* GetQueueBuild() override { return GetComponent<BaseQueueBuild>(); }
};
class TestQueue : public BaseQueueBuild {
public:
    glm::vec3 QueuePosOffset() const override { return glm::vec3(0, 0, 3); }
    // The door hooks do nothing, so the queue can run on an object that has no door to animate.
    void PlayOpenDoorAni() override {}
    void PlayCloseDoorAni() override {}
};

class SpacemenTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The journal is global to the file and outlives a test, so it has to be emptied before
        // each one.
        gJournal.clear();
    }

    // A worker made in code: the machine, the role and its six states.
    static SpaceMan* Worker(int32_t id, const glm::vec3& pos, int32_t stamina = 10, bool canUse = true) {
        engine::GameObject* go = engine::GameObject::Create("Worker" + std::to_string(id));
        // The machine and the states must be on the object before Init, because Init already puts
        // the worker into a state: idle, or dying when its blood is 0.
        go->AddComponent<FSMSystem>();
        auto* man = go->AddComponent<SpaceMan>();
        go->AddComponent<IdleState>();
        go->AddComponent<WalkState>();
        go->AddComponent<BuildState>();
        go->AddComponent<CollectState>();
        go->AddComponent<SleepState>();
        go->AddComponent<DieState>();
        auto info = std::make_shared<SpacemanInfo>();
        info->id = id;
        // The helper does not set the transform itself; the position reaches the worker through
        // the info given to Init.
        info->worldPos = pos;
        info->stamina = stamina;
        // The full value stays 10 whatever stamina is passed, so a worker can start partly or
        // wholly spent and be refilled to 10 by sleep.
        info->totalStamina = 10;
        info->blood = info->totalBlood = 100;
        info->moveSpeed = 6;
        info->isUnlock = true;
        info->isCanUse = canUse;
        man->Init(info);
        // Dispatch and the rest room find workers through this list, so a worker made by hand has
        // to be entered in it.
        RoleManager::Instance()->spacemanList.emplace_back(man);
        return man;
    }

    static BaseBuilding* Site(const std::string& name, const glm::vec3& pos) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* b = go->AddComponent<BaseBuilding>();
        // Work from zero progress takes about one second; a test that needs longer work sets its
        // own time.
        b->constructInfo->progressTime = 1;
        return b;
    }

    // The target position is read from the site now, so the site must be placed before the job is
    // made. The callback starts empty, and tests that watch for completion set it afterwards.
    static std::shared_ptr<SpacemanTask> Job(BaseBuilding* site, PriorityEnum prio, int32_t stamina) {
        return std::make_shared<SpacemanTask>(site, TaskEnum::Build, prio, nullptr, stamina,
                                              site->transform()->position());
    }

    // A station with one built rest room (a building of the rest-room name).
    static BaseBuilding* StationWithRestRoom(bool built) {
        engine::GameObject* bmGo = engine::GameObject::Create("BuildManager");
        engine::GameObject* energy = engine::GameObject::Create("Energy");
        energy->transform()->SetParent(bmGo->transform(), false);
        // The group hangs under the manager's object before the manager component is added, so it
        // is there for whatever the manager looks up as it starts.
        auto* group = energy->AddComponent<BuildEnergyGroup>();
        bmGo->AddComponent<BuildManager>();
        engine::GameObject* roomGo = engine::GameObject::Create("taikongcang_0");
        roomGo->transform()->SetPosition(glm::vec3(40, 0, 0));
        BaseBuilding* room = roomGo->AddComponent<RestRoomMachine>();
        // Level 0 already counts as built and -1 as not built; a test can finish the room later by
        // setting the level to 0.
        room->constructInfo->level = built ? 0 : -1;
        room->constructInfo->type = BuildType::BuildEnergy;
        // The room is entered in its group by hand, since creating the object alone does not link
        // the two here.
        group->buildings.emplace_back(room);
        return room;
    }

    // A machine without a current state gives false instead of dereferencing null.
    template <class S>
    static bool In(SpaceMan* man) {
        BaseFSMState* now = man->FsmSystem()->NowState();
        return now && now->IsExactly<S>();
    }

    // Counts lines that contain the text, not occurrences, over everything logged since the log
    // was last cleared.
    static int LogCount(const std::string& text) {
        int n = 0;
        for (const auto& l : engine::Log::Lines())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

// A switch runs check, leave, enter. NowState is still the old state during check and leave and is
// the new one by the time of enter: from A to B the journal reads "now A", "now A", "now B".
TEST_F(SpacemenTest, TheMachineSwitchesInItsOrder) {
    engine::GameObject* go = engine::GameObject::Create("Role");
    auto* fsm = go->AddComponent<FSMSystem>();
    go->AddComponent<BaseRole>();
    auto* a = go->AddComponent<ProbeA>();
    auto* b = go->AddComponent<ProbeB>();
    // A second component of the same type is registered too, which makes four states with the
    // dying one, yet switching by type reaches the first: the journal names A and not A2.
    auto* twin = go->AddComponent<ProbeA>();
    a->tag = "A";
    b->tag = "B";
    twin->tag = "A2";
    go->AddComponent<DieState>();
    ASSERT_EQ(fsm->states.size(), 4u);

    // There is no state to leave on the first switch, so the journal has no leave line for it.
    fsm->Transition<ProbeA>();
    fsm->Transition<ProbeB>({std::make_shared<BaseStateArgs>()});
    // Switching to the current state is not skipped: B is checked, left and entered again, this
    // time with no arguments.
    fsm->Transition<ProbeB>();
    EXPECT_EQ(gJournal, (std::vector<std::string>{
                            "check A from none now none", "enter A now A args 0",                    //
                            "check B from A now A", "leave A for B now A", "enter B now B args 1",  //
                            "check B from B now B", "leave B for B now B", "enter B now B args 0"}));

    gJournal.clear();
    // A refusal stops the switch right after the check: nothing is left or entered, B stays
    // current and one line is logged.
    a->refuse = true;
    fsm->Transition<ProbeA>();
    EXPECT_EQ(gJournal, (std::vector<std::string>{"check A from B now B"}));
    EXPECT_EQ(fsm->NowState(), b);
    EXPECT_EQ(LogCount("状态切换失败"), 1);

    // This object has no idle state, so the request is logged and B stays current.
    fsm->Transition<IdleState>();
    EXPECT_EQ(LogCount("状态机 不包括当前状态机"), 1);
    // The run-time form serves six classes; the dying state is not one.
    gJournal.clear();
    // Cleared so that the empty log below speaks for the two run-time calls alone.
    engine::Log::ClearLines();
    fsm->Transition(typeid(DieState), {});
    // B is registered and current, and the typed form would enter it again, but its type is not
    // among those the run-time form serves, so the call is dropped without a log line.
    fsm->Transition(typeid(ProbeB), {});
    EXPECT_TRUE(gJournal.empty());
    EXPECT_TRUE(engine::Log::Lines().empty());
    EXPECT_EQ(fsm->NowState(), b);
}

// A pass takes the most urgent job, the earlier posted among equals, and gives it to the nearest
// usable worker whose stamina is at least the need. If nobody can do that job, the pass does not
// fall back to a less urgent one.
TEST_F(SpacemenTest, DispatchGivesTheTopJobToTheNearestFreeWorker) {
    struct Man {
        glm::vec3 pos;
        int32_t stamina;
        bool canUse;
    };
    // One job to post; distances to the workers are measured from the position given here.
    struct Post {
        PriorityEnum prio;
        int32_t stamina;
        glm::vec3 at;
    };
    struct Case {
        const char* name;
        std::vector<Man> men;
        std::vector<Post> jobs;
        // Index of the job run after one pass, and of its worker; -1: none.
        int job, worker;
    };
    // Positions are chosen so that a wrong rule picks a different answer. In the first case the
    // job at 9 wins over the one at 1 because it was posted first; in the third a worker with
    // stamina 3 could do the common job, but the important one needs 5 and holds it back.
    const std::vector<Case> cases = {
        {"equal priorities: the first posted", {{{0, 0, 0}, 5, true}}, {{PriorityEnum::Common, 1, {9, 0, 0}}, {PriorityEnum::Common, 1, {1, 0, 0}}}, 0, 0},
        {"the more urgent first", {{{0, 0, 0}, 5, true}}, {{PriorityEnum::Common, 1, {1, 0, 0}}, {PriorityEnum::Important, 1, {9, 0, 0}}}, 1, 0},
        {"a blocked important job blocks common ones", {{{0, 0, 0}, 3, true}}, {{PriorityEnum::Common, 1, {1, 0, 0}}, {PriorityEnum::Important, 5, {1, 0, 0}}}, -1, -1},
        {"the nearest worker", {{{30, 0, 0}, 5, true}, {{4, 0, 0}, 5, true}}, {{PriorityEnum::Common, 1, {0, 0, 0}}}, 0, 1},
        {"a distance tie to the earlier", {{{-5, 0, 0}, 5, true}, {{5, 0, 0}, 5, true}}, {{PriorityEnum::Common, 1, {0, 0, 0}}}, 0, 0},
        {"stamina equal to the need", {{{0, 0, 0}, 1, true}}, {{PriorityEnum::Important, 1, {0, 0, 0}}}, 0, 0},
        {"stamina below the need", {{{0, 0, 0}, 1, true}}, {{PriorityEnum::Important, 2, {0, 0, 0}}}, -1, -1},
        {"a worker not usable never", {{{0, 0, 0}, 9, false}, {{50, 0, 0}, 9, true}}, {{PriorityEnum::Common, 1, {0, 0, 0}}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoleManager* rm = RoleManager::Instance();
        std::vector<SpaceMan*> men;
        for (size_t i = 0; i < c.men.size(); ++i)
            men.push_back(Worker(static_cast<int32_t>(i), c.men[i].pos, c.men[i].stamina, c.men[i].canUse));
        std::vector<std::shared_ptr<SpacemanTask>> jobs;
        for (size_t i = 0; i < c.jobs.size(); ++i) {
            jobs.push_back(Job(Site("Site" + std::to_string(i), c.jobs[i].at), c.jobs[i].prio, c.jobs[i].stamina));
            // Pushed straight into the list, which leaves the assigning to the single call below.
            rm->spacemanTaskList.push_back(jobs.back());
        }
        rm->AssignSpacemanDoTask();
        for (size_t w = 0; w < men.size(); ++w) {
            // With an expected worker of -1 no index matches, so chosen stays false and jobs is
            // never indexed with -1.
            const bool chosen = static_cast<int>(w) == c.worker;
            EXPECT_EQ(men[w]->spacemanTask, chosen ? jobs[static_cast<size_t>(c.job)] : nullptr) << "worker " << w;
            EXPECT_EQ(In<IdleState>(men[w]), !chosen) << "worker " << w;
        }
        // A job leaves the waiting list once assigned: of two jobs with one run, one remains; with
        // none run, both do.
        EXPECT_EQ(rm->spacemanTaskList.size(), jobs.size() - (c.job >= 0 ? 1 : 0));
        // The manager outlives the loop, so each case removes its objects and empties both lists;
        // otherwise the next case would dispatch to old workers. The closing frame lets the
        // destroyed objects go.
        for (SpaceMan* m : men) engine::Object::Destroy(m->gameObject());
        for (const auto& j : jobs) engine::Object::Destroy(static_cast<BaseBuilding*>(j->taskPublisher.get())->gameObject());
        rm->spacemanList.clear();
        rm->spacemanTaskList.clear();
        Frame();
    }
}

TEST_F(SpacemenTest, AWithdrawnWaitingJobNeverRuns) {
    RoleManager* rm = RoleManager::Instance();
    // Stamina 0 against a need of 1 keeps the job waiting in the list until it is withdrawn.
    SpaceMan* man = Worker(0, glm::vec3(0), 0);
    bool ran = false;
    auto job = Job(Site("Site", glm::vec3(2, 0, 0)), PriorityEnum::Common, 1);
    job->callBack = Action([&ran] { ran = true; });
    EventManager::Instance()->TriggerEvent(RoleEventKey::SpacemanTask, job);
    ASSERT_EQ(rm->spacemanTaskList.size(), 1u);
    // The withdrawal names the job by its id, not by the shared pointer.
    EventManager::Instance()->TriggerEvent(RoleEventKey::DeleteSpacemanTask, job->id);
    // The worker could now do the job, so only the withdrawal keeps it from running during the
    // next two seconds.
    man->Info->stamina = 5;
    Run(2);
    EXPECT_TRUE(rm->spacemanTaskList.empty());
    EXPECT_EQ(man->spacemanTask, nullptr);
    EXPECT_FALSE(ran);
}

TEST_F(SpacemenTest, WorkResumedHalfwayEndsAfterTheRest) {
    // The worker starts 0.2 from the site, so it still passes through the walk state but arrives
    // soon.
    SpaceMan* man = Worker(0, glm::vec3(0, 0, 0.2f));
    BaseBuilding* site = Site("Site", glm::vec3(0));
    // Half of a ten-second job is done, so the build timer has to begin at 0.5 * 10 = 5 and not at
    // 0.
    site->constructInfo->progressRate = 0.5f;
    site->constructInfo->progressTime = 10;
    bool done = false;
    auto job = Job(site, PriorityEnum::Important, 1);
    job->callBack = Action([&done] { done = true; });
    man->ExecuteTask(job);
    ASSERT_TRUE(In<WalkState>(man));
    ASSERT_TRUE(FramesUntil([man] { return In<BuildState>(man); }));
    auto* build = man->GetComponent<BuildState>();
    // Started at the half (one frame may have run since).
    EXPECT_NEAR(build->timer, 5, 0.021);
    Frame();
    // Progress grows from the saved half: after a frame or two it is above 0.5, but less than 0.1
    // of the ten seconds has been added.
    EXPECT_GT(site->constructInfo->progressRate, 0.5f);
    EXPECT_LT(site->constructInfo->progressRate, 0.51f);
    // About five seconds remain. After 4.9 the work still runs, and the further 0.15 carries it
    // past the end, where the callback fires and the worker goes idle.
    Run(4.9);
    EXPECT_TRUE(In<BuildState>(man));
    EXPECT_FALSE(done);
    Run(0.15);
    EXPECT_TRUE(done);
    EXPECT_TRUE(In<IdleState>(man));
    EXPECT_GE(site->constructInfo->progressRate, 1);
}

// With the only room at level -1, a job that needs 1 leaves the worker's 1 untouched. The
// rest-room test further down runs the same job with a built room and ends at 0.
TEST_F(SpacemenTest, WithoutARestRoomAJobCostsNoStamina) {
    StationWithRestRoom(false);
    SpaceMan* man = Worker(0, glm::vec3(0, 0, 0.2f), 1);
    man->ExecuteTask(Job(Site("Site", glm::vec3(0)), PriorityEnum::Important, 1));
    // Waiting for the build state first proves that the idle state seen next comes after the work
    // and not before it.
    ASSERT_TRUE(FramesUntil([man] { return In<BuildState>(man); }));
    ASSERT_TRUE(FramesUntil([man] { return In<IdleState>(man); }));
    EXPECT_EQ(man->Info->stamina, 1);
}

TEST_F(SpacemenTest, AJobWithdrawnInADoorQueueGivesUpItsPlace) {
    engine::GameObject* go = engine::GameObject::Create("Farm");
    go->transform()->SetPosition(glm::vec3(0, 0, 20));
    auto* building = go->AddComponent<QueuedBuilding>();
    building->constructInfo->type = BuildType::BuildCrop;
    building->constructInfo->id = 7;
    auto* queue = go->AddComponent<TestQueue>();
    // One place, already taken by the object added below, forces the worker to wait at the door.
    queue->capacity = 1;
    queue->isNeedBuildInside = true;
    engine::GameObject* inside = engine::GameObject::Create("Inside");
    // The queue takes a transform, so a bare object is enough to fill the place.
    queue->AddRoleToEnterList(inside->transform());

    SpaceMan* man = Worker(0, glm::vec3(0, 0, 14));
    auto job = Job(building, PriorityEnum::Important, 1);
    man->ExecuteTask(job);
    // The pause flag marks the wait at the door; the job is still the worker's own and its steps
    // are kept.
    ASSERT_TRUE(FramesUntil([man] { return man->isTaskPause; }));
    Run(1);
    ASSERT_EQ(queue->queueRoleList.size(), 1u);

    // Withdrawing a job already under way takes effect within the event call, with no frame in
    // between: the worker is idle, its steps are gone, the pause is lifted and its place in the
    // line is given up.
    EventManager::Instance()->TriggerEvent(RoleEventKey::DeleteSpacemanTask, job->id);
    EXPECT_TRUE(In<IdleState>(man));
    EXPECT_TRUE(man->taskSteps.empty());
    EXPECT_FALSE(man->isTaskPause);
    EXPECT_TRUE(queue->queueRoleList.empty());

    // The place frees: nobody is let in on the withdrawn job's behalf.
    queue->OnRoleAfterExit(inside->transform());
    // Time for a leftover entry to show itself: a worker still in the line could take the freed
    // place and be marked as inside.
    Run(1);
    EXPECT_TRUE(In<IdleState>(man));
    EXPECT_TRUE(queue->enterRoleList.empty());
    EXPECT_FALSE(man->Info->isInBuild);
}

TEST_F(SpacemenTest, IdleDrawsPlayWhatThereIs) {
    // Ids 0 to 5 have a clip count of their own; ids on either side, such as 6 and -1, give 0.
    const std::vector<std::pair<int32_t, int32_t>> counts = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 10}, {5, 3}, {6, 0}, {-1, 0}};
    for (const auto& [id, n] : counts) EXPECT_EQ(IdleState::IdleClipCount(id), n) << "id " << id;

    // A worker outside the six has no clips: entering idle plays nothing and returns.
    SpaceMan* stranger = Worker(9, glm::vec3(0));
    EXPECT_TRUE(In<IdleState>(stranger));
    // Still -1, the value before a first draw, since there was nothing to draw from.
    EXPECT_EQ(stranger->GetComponent<IdleState>()->lastIndex, -1);

    // One clip is drawn again and again; another worker's completion is not ours.
    SpaceMan* man = Worker(0, glm::vec3(5, 0, 0));
    auto* idle = man->GetComponent<IdleState>();
    // With a single clip the rule against repeating the last one cannot hold, so the draw has to
    // accept index 1 twice in a row.
    idle->idleAniCount = 1;
    EventManager::Instance()->TriggerEvent("AnimComplete", man->gameObject(), std::string("Idle"));
    EXPECT_EQ(idle->lastIndex, 1);
    EventManager::Instance()->TriggerEvent("AnimComplete", man->gameObject(), std::string("Idle"));
    EXPECT_EQ(idle->lastIndex, 1);
    idle->idleAniCount = 8;
    // A known value, so that a draw wrongly caused by the other worker's completion would show as
    // a change.
    idle->lastIndex = 3;
    EventManager::Instance()->TriggerEvent("AnimComplete", stranger->gameObject(), std::string("Idle"));
    EXPECT_EQ(idle->lastIndex, 3);
    // Draws vary, so the rule is tried twenty times: an index from 1 to 8, both included, that
    // differs from the one before.
    for (int i = 0; i < 20; ++i) {
        const int32_t before = idle->lastIndex;
        EventManager::Instance()->TriggerEvent("AnimComplete", man->gameObject(), std::string("Idle"));
        EXPECT_NE(idle->lastIndex, before);
        EXPECT_GE(idle->lastIndex, 1);
        EXPECT_LE(idle->lastIndex, 8);
    }
}

// The shipped templates and tables.
class ShippedSpacemenTest : public SpacemenTest {
protected:
    void SetUp() override {
        SpacemenTest::SetUp();
        const fs::path shipped(STATION_INSTALL_DIR);
        fs::copy(shipped / "Resources", install / "Resources", fs::copy_options::recursive);
        // Without overwrite_existing, fs::copy reports an error for a file that is already there;
        // only this folder is allowed to replace files.
        fs::copy(shipped / "AssetBundles", install / "AssetBundles",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Comes last, so that the copied files are in place when the resources are started.
        StartRes();
    }
    // Creates the build manager alone; after two frames the role manager holds the unlocked
    // workers, so tests can ask for them by id.
    static void StationSetUp() {
        engine::GameObject::Create("BuildManager")->AddComponent<BuildManager>();
        Frames(2);
    }
};

TEST_F(ShippedSpacemenTest, EveryStationSetUpHasTheSavedWorkersAndNoDeadOnes) {
    StationSetUp();
    const auto& saved = RoleData::Instance()->spacemanInfoList;
    ASSERT_EQ(saved.size(), 6u);
    RoleManager* rm = RoleManager::Instance();
    // Six records are saved but only ids 0 and 1 are unlocked, and only those two get a worker
    // object.
    ASSERT_EQ(rm->spacemanList.size(), 2u);
    SpaceMan* first = rm->GetSpaceman(0);
    SpaceMan* second = rm->GetSpaceman(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->transform()->position(), glm::vec3(-5, 9.5f, -4.5f));
    EXPECT_EQ(second->transform()->position(), glm::vec3(53, 10, 65));
    for (int32_t id = 0; id < 6; ++id) {
        EXPECT_EQ(saved[static_cast<size_t>(id)]->isUnlock, id < 2) << id;
        EXPECT_EQ(saved[static_cast<size_t>(id)]->isCanUse, id < 2) << id;
    }
    EXPECT_TRUE(In<IdleState>(first));
    EXPECT_NE(first->GetComponentInChildren<RoleCanvas>(true), nullptr);
    EXPECT_NE(first->GetAnimator(), nullptr);

    // A level trip: the station's objects go, a new build manager binds.
    for (auto* man : {first, second}) engine::Object::Destroy(man->gameObject());
    engine::Object::Destroy(BuildManager::Instance()->gameObject());
    Frames(2);
    StationSetUp();
    // The role manager survives the trip, so its list has to be rebuilt, not extended: still two
    // entries, none of them pointing at a destroyed worker.
    ASSERT_EQ(rm->spacemanList.size(), 2u);
    for (const auto& ref : rm->spacemanList) EXPECT_NE(ref.get(), nullptr);
    // The new worker holds the very record from the saved list, not an equal copy, so changes to
    // either are seen by both.
    EXPECT_EQ(rm->GetSpaceman(0)->Info, saved[0]);
    EXPECT_TRUE(In<IdleState>(rm->GetSpaceman(0)));
}
TEST_F(ShippedSpacemenTest, WithARestRoomTheLastStaminaSendsTheWorkerToSleep) {
    StationWithRestRoom(true);
    SpaceMan* man = Worker(0, glm::vec3(0, 0, 0.2f), 1);
    // With a built room the job takes its cost: 1 - 1 = 0, and the worker goes to sleep instead of
    // staying idle.
    man->ExecuteTask(Job(Site("Site", glm::vec3(0)), PriorityEnum::Important, 1));
    ASSERT_TRUE(FramesUntil([man] { return In<BuildState>(man); }));
    ASSERT_TRUE(FramesUntil([man] { return In<SleepState>(man); }));
    EXPECT_EQ(man->Info->stamina, 0);
    // The room has no rest position: the sleep still takes the room's time.
    EXPECT_EQ(man->Info->totalSleepTime, 120);
    // One second short of the 120 the worker still sleeps. The next 1.1 brings the total to 120.1,
    // which refills stamina to its full 10 and sends the worker walking.
    Run(119);
    EXPECT_TRUE(In<SleepState>(man));
    Run(1.1);
    EXPECT_EQ(man->Info->stamina, 10);
    EXPECT_TRUE(In<WalkState>(man));
}

TEST_F(ShippedSpacemenTest, AWorkerWithoutStaminaWaitsIdleForARestRoom) {
    BaseBuilding* room = StationWithRestRoom(false);
    SpaceMan* man = Worker(0, glm::vec3(0), 0);
    EXPECT_TRUE(In<IdleState>(man));
    EXPECT_EQ(man->spacemanTask, nullptr);
    RoleManager::Instance()->spacemanTaskList.push_back(Job(Site("Site", glm::vec3(1, 0, 0)), PriorityEnum::Common, 1));
    // The worker looks for a room for three seconds, yet the message that there is none is logged
    // once and not on each try.
    Run(3);
    EXPECT_TRUE(In<IdleState>(man));
    EXPECT_EQ(LogCount("休息仓列表长度为0"), 1);
    // Once one is built the worker goes to it.
    room->constructInfo->level = 0;
    Frame();
    EXPECT_TRUE(In<SleepState>(man));
    // Sleep is carried as a task of its own, so a sleeping worker has a non-null task.
    EXPECT_EQ(man->spacemanTask->taskEnum, TaskEnum::Sleep);
}


TEST_F(ShippedSpacemenTest, UnlockingPlacesTheWorker) {
    StationSetUp();
    RoleManager* rm = RoleManager::Instance();
    SpaceMan* first = rm->GetSpaceman(0);
    ASSERT_NE(first, nullptr);
    // Unlocking a created worker moves it (the zero vector means the default spot).
    EXPECT_EQ(rm->UnlockSpaceman(0, glm::vec3(0)), first);
    EXPECT_EQ(first->transform()->position(), RoleManager::kDefaultSpawnPos);
    // Worker 2 has a saved record but no object yet, so unlocking creates it, at the given point.
    SpaceMan* third = rm->UnlockSpaceman(2, glm::vec3(4, 5, 6));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->transform()->position(), glm::vec3(4, 5, 6));
    // Unlocked does not mean usable: dispatch passes over this worker until the other flag is set.
    EXPECT_FALSE(third->Info->isCanUse);
    // No record has id 9, so the result is null and the list keeps its three workers.
    EXPECT_EQ(rm->UnlockSpaceman(9, glm::vec3(0)), nullptr);
    EXPECT_EQ(rm->spacemanList.size(), 3u);
}

TEST_F(SpacemenTest, ADeadWorkerRevivesWhenItsTimeHasCome) {
    const int64_t now = TimeManager::Instance()->CurNetTime().Ticks();
    // The worker is first made alive, then its info is changed and Init runs again; that second
    // Init moves it into the dying state. The time of death is in ticks, while the ages passed in
    // are in seconds.
    auto dead = [now](int32_t id, int64_t diedSecondsAgo) {
        SpaceMan* man = Worker(id, glm::vec3(static_cast<float>(id) * 10, 0, 0));
        man->Info->blood = 0;
        man->Info->easterTime = 60;
        man->Info->dieTime = now - diedSecondsAgo * TimeSpan::TicksPerSecond;
        man->Init(man->Info);
        return man;
    };
    SpaceMan* past = dead(0, 61);
    SpaceMan* fresh = dead(1, 0);
    // Init does not revive, even when the time is already over: 61 seconds have passed of 60, but
    // the check comes with the next frame.
    EXPECT_TRUE(In<DieState>(past));
    EXPECT_TRUE(In<DieState>(fresh));
    Frame();
    EXPECT_TRUE(In<IdleState>(past));
    EXPECT_EQ(past->Info->blood, 100);
    // The event carries a worker id. Nobody has 7, so the worker that has just died must stay
    // dead.
    EventManager::Instance()->TriggerEvent(RoleEventKey::ImmediatelyRevive, int32_t{7});
    Frame();
    EXPECT_TRUE(In<DieState>(fresh));
    EventManager::Instance()->TriggerEvent(RoleEventKey::ImmediatelyRevive, int32_t{1});
    Frame();
    EXPECT_TRUE(In<IdleState>(fresh));
}

TEST_F(ShippedSpacemenTest, TheHeadShowsTheMostUrgentItem) {
    StationSetUp();
    SpaceMan* man = RoleManager::Instance()->GetSpaceman(0);
    ASSERT_NE(man, nullptr);
    RoleCanvas* c = man->GetRoleCanvas();
    ASSERT_NE(c, nullptr);
    // Idle shows the talk item.
    EXPECT_EQ(c->curHeadInfoEnum, RoleHeadInfoEnum::Talk);
    EXPECT_TRUE(c->isRoleIdle);
    // Stamina is more urgent than talk and replaces it. The two values travel as std::any, which
    // gives back only the exact type stored, hence the explicit int32_t.
    c->ShowHeadInfo(RoleHeadInfoEnum::Stamina, {std::any(int32_t{2}), std::any(int32_t{10})});
    EXPECT_EQ(c->curHeadInfoEnum, RoleHeadInfoEnum::Stamina);
    EXPECT_FALSE(c->isRoleIdle);
    EXPECT_TRUE(c->staminaGo->activeSelf());
    EXPECT_EQ(c->staminaText->text(), "体力: 2/10");
    // A less urgent item is ignored while a more urgent one shows, and the idle mark stays off.
    c->ShowHeadInfo(RoleHeadInfoEnum::Talk);
    EXPECT_EQ(c->curHeadInfoEnum, RoleHeadInfoEnum::Stamina);
    EXPECT_FALSE(c->isRoleIdle);
    // Hiding an item that is not the one shown changes nothing.
    c->HideHeadInfo(RoleHeadInfoEnum::Info);
    EXPECT_EQ(c->curHeadInfoEnum, RoleHeadInfoEnum::Stamina);
    EXPECT_TRUE(c->staminaGo->activeSelf());
    // Hiding the shown item leaves the head empty; the talk item refused earlier does not come
    // back by itself.
    c->HideHeadInfo(RoleHeadInfoEnum::Stamina);
    EXPECT_EQ(c->curHeadInfoEnum, RoleHeadInfoEnum::None);

    struct Bar {
        float cur, full;
        bool shown;
        float fill;
    };
    // At 0 blood the whole bar is hidden, and it is the fill image's parent that is switched. A
    // value above the full one is clamped: 150 of 100 fills to 1.
    for (const Bar& b : std::vector<Bar>{{0, 100, false, 0}, {50, 100, true, 0.5f}, {150, 100, true, 1}}) {
        c->UpdateBlood(b.cur, b.full);
        EXPECT_EQ(c->bloodFillImg->transform()->parent()->gameObject()->activeSelf(), b.shown) << b.cur;
        EXPECT_FLOAT_EQ(c->bloodFillImg->fillAmount(), b.fill) << b.cur;
    }
}

TEST_F(ShippedSpacemenTest, AnimationsCrossFadeOnce) {
    StationSetUp();
    SpaceMan* man = RoleManager::Instance()->GetSpaceman(0);
    ASSERT_NE(man, nullptr);
    engine::Animator* ani = man->GetAnimator();
    man->PlayAni(SpacemanAniEnum::Work);
    // During the cross-fade the new clip is still the next state; it becomes the current one only
    // when the fade is over.
    EXPECT_EQ(ani->GetNextAnimatorStateInfo(0).name, "work");
    Run(0.2);
    EXPECT_EQ(ani->GetCurrentAnimatorStateInfo(0).name, "work");
    // Kept so that a restart would show: playing the same animation again must neither begin a
    // fade nor move the clip's time.
    const float t = ani->GetCurrentAnimatorStateInfo(0).normalizedTime;
    man->PlayAni(SpacemanAniEnum::Work);
    EXPECT_FALSE(ani->IsInTransition(0));
    EXPECT_EQ(ani->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
    engine::Log::ClearLines();
    // This worker has no clip set for Idle: the call is logged, but the current animation value
    // changes all the same.
    man->PlayAni(SpacemanAniEnum::Idle);
    EXPECT_EQ(LogCount("没有设置此类型动画：Idle"), 1);
    EXPECT_EQ(man->curAniEnum, SpacemanAniEnum::Idle);
}

TEST_F(SpacemenTest, SteeringBendsOverObstaclesOnItsLayers) {
    engine::GameObject* mover = engine::GameObject::Create("Mover");
    struct Case {
        const char* name;
        int32_t wallLayer;  // -1: no wall
        float wallY;
        glm::vec3 target;
        glm::vec3 dir;
    };
    // Each component of a unit vector at 45 degrees, for the case that goes half up.
    const float r = std::sqrt(0.5f);
    // The climbing cases weigh the way forward by k and the way up by 1 - k, then normalize. The
    // wall's face at 4.5 of 10 gives 0.45, whose square is 0.2025, which leaves 0.7975 for up.
    const std::vector<Case> cases = {
        {"a clear way is straight", -1, 1, {10, 0, 0}, {1, 0, 0}},
        {"right above goes up", -1, 1, {0.3f, 5, 0}, {0, 1, 0}},
        {"right below goes down", -1, 1, {0, -5, 0.3f}, {0, -1, 0}},
        {"a wall of another layer is not seen", 0, 1, {10, 0, 0}, {1, 0, 0}},
        // The wall's face is at x 4.5 of a 10 run: rise and go on, k = 0.2025.
        {"a wall on layer 8 is climbed", 8, 1, {10, 0, 0}, glm::normalize(glm::vec3(0.2025f, 0.7975f, 0))},
        {"on layer 2 as well, towards a higher target", 2, 1, {10, 3, 0}, glm::normalize(glm::vec3(0.2025f, 0.7975f, 0))},
        {"a raised wall over a clear level line: half up", 8, 3, {10, 6, 0}, {r, r, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* wall = nullptr;
        if (c.wallLayer >= 0) {
            wall = engine::GameObject::Create("Wall");
            wall->SetLayer(c.wallLayer);
            // The box is 4 high: centred at 1 it spans -1 to 3 and blocks the mover's level,
            // centred at 3 it spans 1 to 5 and leaves that level clear.
            wall->transform()->SetPosition(glm::vec3(5, c.wallY, 0));
            wall->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1, 4, 4));
        }
        Frame();
        const glm::vec3 d = RoleManager::GetMoveDir(mover->transform(), c.target);
        EXPECT_NEAR(d.x, c.dir.x, 1e-3f);
        EXPECT_NEAR(d.y, c.dir.y, 1e-3f);
        EXPECT_NEAR(d.z, c.dir.z, 1e-3f);
        // Removed at once, so that the next case cannot meet this wall.
        if (wall) engine::Object::DestroyImmediate(wall);
    }
}

TEST_F(ShippedSpacemenTest, ClearingStaminaSendsTheNearestLivingWorkerToSleepTheFirstOfEquals) {
    auto* room = static_cast<RestRoomMachine*>(StationWithRestRoom(true));
    // The room stands at 40, so workers at 30 and 50 are both 10 away and the tie goes to the one
    // listed first. The third is only 1 away but has no blood, so it is passed over.
    SpaceMan* first = Worker(0, glm::vec3(30, 0, 0));
    SpaceMan* second = Worker(1, glm::vec3(50, 0, 0));
    SpaceMan* dead = Worker(2, glm::vec3(40, 0, 1));
    dead->Info->blood = 0;
    Frame();
    room->ClearSpacemanStamina();
    EXPECT_EQ(first->Info->stamina, 0);
    ASSERT_NE(first->spacemanTask, nullptr);
    EXPECT_EQ(first->spacemanTask->taskEnum, TaskEnum::Sleep);
    EXPECT_EQ(second->Info->stamina, 10);
    EXPECT_EQ(dead->Info->stamina, 10);

    // Without workers nothing happens.
    RoleManager::Instance()->spacemanList.clear();
    room->ClearSpacemanStamina();
    EXPECT_EQ(second->Info->stamina, 10);
}

TEST_F(SpacemenTest, AWalkControlStepsHalfAUnitEveryTenthOfASecondUntilWithinOne) {
    engine::GameObject* go = engine::GameObject::Create("Walker");
    auto* walk = go->AddComponent<WalkControl>();
    walk->WalkTo(glm::vec3(0, 0, 3));
    EXPECT_TRUE(walk->isWalking);
    // The first step at once, the next a tenth of a second later.
    EXPECT_NEAR(go->transform()->position().z, 0.5f, 1e-3f);
    // Three frames make 0.06 seconds, short of the tenth, so nothing moves; three more make 0.12
    // and bring the second step.
    Frames(3, 0.02f);
    EXPECT_NEAR(go->transform()->position().z, 0.5f, 1e-3f);
    Frames(3, 0.02f);
    EXPECT_NEAR(go->transform()->position().z, 1.0f, 1e-3f);
    Frames(30, 0.02f);
    // 2 is within 1 unit of 3: the walk ends there.
    EXPECT_NEAR(go->transform()->position().z, 2.0f, 1e-3f);
    EXPECT_FALSE(walk->isWalking);
    // The walk takes several steps but logs this line once.
    EXPECT_EQ(LogCount("Time.deltaTime"), 1);

    // It has turned to face the point.
    EXPECT_NEAR(go->transform()->forward().z, 1.0f, 1e-3f);
    // A destroyed walker leaves no tween running on its transform.
    walk->WalkTo(glm::vec3(10, 0, 2));
    EXPECT_GT(engine::Tweens::TotalActiveTweens(), 0);
    engine::Object::Destroy(go);
    Frames(2, 0.02f);
    EXPECT_EQ(engine::Tweens::TotalActiveTweens(), 0);
}

TEST_F(SpacemenTest, AHeadCanvasFacesTheCameraAfterEveryMoveOfEither) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    // The canvas is given no camera; this tag marks the one it should find.
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 10, -10});
    engine::GameObject* man = engine::GameObject::Create("Man");
    engine::GameObject* head = engine::GameObject::Create("Head");
    head->transform()->SetParent(man->transform(), false);
    head->transform()->SetLocalPosition({0, 2, 0});
    head->AddComponent<BaseCanvas>();
    // The wanted direction is worked out after the frame, from the world positions at that time.
    // Both vectors have length 1, so a dot product of 1 means that they point the same way.
    auto expectFacing = [&](const char* what) {
        Frame();
        const glm::vec3 want = glm::normalize(cam->transform()->position() - head->transform()->position());
        const glm::vec3 got = head->transform()->forward();
        EXPECT_NEAR(glm::dot(want, got), 1.0f, 1e-4f) << what;
    };
    expectFacing("first");
    cam->transform()->SetPosition({8, 6, -3});
    expectFacing("camera moved");
    man->transform()->SetPosition({-5, 0, 4});
    expectFacing("man moved");
    // Turning the parent swings the head round with it, so the canvas has to correct its rotation
    // even though the camera has not moved.
    man->transform()->SetEulerAngles({0, 120, 0});
    expectFacing("man turned");
    // A rotation set on the canvas itself must be overwritten as well, not added to.
    head->transform()->SetLocalRotation(glm::quat(glm::vec3(0, 2, 0)));
    expectFacing("head turned away");
}

// A worker's animation notifications reach its own states only: the bus
// holds one relay for the three keys however many workers there are, so a
// raise costs the same with 1 worker or 12.
TEST_F(SpacemenTest, AnimationNotificationsCostTheSameWithMoreWorkers) {
    SpaceMan* first = Worker(0, glm::vec3(0));
    auto* em = EventManager::Instance();
    const size_t one = em->CallbackCount("AnimComplete");
    // Ids wrap at 6, so the extra workers keep to ids that have idle clips.
    for (int i = 1; i < 12; ++i) Worker(i % 6, glm::vec3(static_cast<float>(i) * 3, 0, 0));
    // The count taken with one worker on a single key serves as the limit for all three keys.
    for (const char* key : {"AnimStart", "AnimEvent", "AnimComplete"}) EXPECT_LE(em->CallbackCount(key), one) << key;

    // Still heard through the bus, by the raising worker's states.
    auto* idle = first->GetComponent<IdleState>();
    idle->idleAniCount = 1;
    // Set to 0, so that reaching 1 proves that the event arrived: with one clip, 1 is the only
    // index that can be drawn.
    idle->lastIndex = 0;
    em->TriggerEvent("AnimComplete", first->gameObject(), std::string("Idle"));
    EXPECT_EQ(idle->lastIndex, 1);
}
