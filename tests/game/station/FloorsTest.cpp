/*
 * Checks what floor buildings do with events and saved records, on the base fixture's tables and
 * scene. A level-up event makes a floor record appear in the saved list, a start event charges for
 * it, and a restore posts an unfinished job again. Because the floor and the saved list hold the
 * same record object, the tests change the record directly and then watch the shared metal store
 * and the events raised.
 */
#include "MachineFixture.h"

#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/guide/BaseGuideStep.h"
#include "game/station/buildings/FloorBuilding.h"
#include "game/station/roles/SpacemanTask.h"

using namespace game;
using station_test::MachineFixture;

namespace {

class FloorsTest : public MachineFixture {};

// The start-up restore of a floor, run on its record.
class RestoringFloor : public FloorBuilding {
public:
    using FloorBuilding::RestoreState;
};

class ReadyStep : public BaseGuideStep {
public:
    bool CheckTrigger() override { return true; }
};

}  // namespace

TEST_F(FloorsTest, AFloorBecomesBuildableAtItsTechnologyLevelAndPaysItsFirstEntryOnce) {
    // The second rest-pod floor asks for technology level 2 and costs 150.
    auto row = Row<FloorBuildingConfigDatabase>("floor_taikongcang1");
    // With a null record the floor starts unbuilt and nothing is added to the saved list, so any
    // record found later was created by the event.
    auto* floor = Building<FloorBuilding>(row, nullptr);
    auto lab = std::make_shared<ConstructInfo>();
    lab->type = BuildType::BuildEnergy;
    lab->id = 0;
    // Looks the record up again at each call, since it does not exist until the level reaches 2.
    auto saved = [&] { return BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildFloor, row->id); };
    for (int32_t level : {0, 1}) {
        lab->level = level;
        EventManager::Instance()->TriggerEvent("EventBuildLevelUp", lab);
        EXPECT_FALSE(saved()) << level;
    }
    lab->level = 2;
    EventManager::Instance()->TriggerEvent("EventBuildLevelUp", lab);
    ASSERT_TRUE(saved());
    // Both must be one object: the cases below write the progress through the list and expect the
    // floor to act on it.
    EXPECT_EQ(floor->GetConstructInfo(), saved());

    AppData* app = AppData::Instance();
    app->metal = 1000;
    struct Case {
        float progressRate;
        int32_t paid;
    } cases[] = {{0, 150}, {0.3f, 0}};
    // The cases build on each other. At progress 0 the start takes 150, so metal goes from 1000 to
    // 850; at 0.3 the work has already begun and metal stays at 850.
    for (const auto& c : cases) {
        const int32_t before = app->metal;
        saved()->progressRate = c.progressRate;
        EventManager::Instance()->TriggerEvent("EventBuildStart", floor->GetBuildingInfo());
        EXPECT_EQ(before - app->metal, c.paid) << c.progressRate;
        EXPECT_TRUE(saved()->isSendTask);
    }
}

TEST_F(FloorsTest, ATutorialStepOnAFloorStartsOnItsFirstFrame) {
    auto row = Row<FloorBuildingConfigDatabase>("floor_taikongcang0");
    // Built by hand because Building() runs a frame before it returns, and the start events would
    // then be raised before the listeners below exist.
    engine::GameObject* go = engine::GameObject::Create(row->name);
    auto* step = go->AddComponent<ReadyStep>();
    step->mainId = GuideMainStep::BuildCounter;
    step->stepIndex = 0;
    go->AddComponent<FloorBuilding>()->SetBuildingInfo(row);
    std::vector<std::string> raised;
    auto* events = EventManager::Instance();
    events->AddEvent("EventGuideMainStepStart", this, [&raised](GuideMainStep m, int32_t i) {
        raised.push_back("main " + std::to_string(static_cast<int32_t>(m)) + "/" + std::to_string(i));
    });
    events->AddEvent("EventGuideSubStepStart", this, [&raised](GuideMainStep m, int32_t i) {
        raised.push_back("sub " + std::to_string(static_cast<int32_t>(m)) + "/" + std::to_string(i));
    });
    // One frame would be enough for the start; the further ones show that neither event is raised
    // again.
    Frames(3);
    EXPECT_EQ(raised, (std::vector<std::string>{"main 1/0", "sub 1/0"}));
}

// A save with a floor's build job posted and not yet begun (sent, progress
// 0: a job the tutorial's panel posts) posts the job again at start-up
// without paying a second time.
TEST_F(FloorsTest, ARestoredPostedFloorJobIsNotPaidAgain) {
    auto row = Row<FloorBuildingConfigDatabase>("floor_taikongcang1");
    auto record = Record(*row, -1);
    record->isComplete = false;
    record->isSendTask = true;
    AppData::Instance()->metal = 1000;
    std::vector<std::shared_ptr<SpacemanTask>> posted;
    EventManager::Instance()->AddEvent("SpacemanTask", this,
                                       [&posted](std::shared_ptr<SpacemanTask> t) { posted.push_back(t); });
    // The floor goes through its first frame without a record, so the only restore that sees the
    // posted job is the explicit call below.
    auto* floor = Building<RestoringFloor>(row, nullptr);
    BuildData::Instance()->constructInfos.push_back(record);
    floor->constructInfo = record;
    floor->RestoreState();
    EXPECT_EQ(AppData::Instance()->metal, 1000);
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_TRUE(record->isSendTask);
}
