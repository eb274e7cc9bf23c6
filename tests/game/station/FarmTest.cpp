/*
 * Follows crop fields and grazieries through building, growing, ripening and harvesting. A test
 * prepares a config row and a saved record, makes the building from them, then drives it by
 * events, taps or simulated frames and reads the outcome back from the record, the headers and
 * AppData. Set-up reads the record and the clocks, so both must be in place before the building is
 * created. AppData and the other managers are shared singletons, so the table-driven tests reset
 * the values they depend on and destroy the building before the next round.
 */
#include "MachineFixture.h"

#include "engine/core/Random.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/exploration/LevelManager.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/station/buildings/CropBuilding.h"
#include "game/station/buildings/GrazieBuild.h"
#include "game/station/roles/SpacemanTask.h"

using namespace game;
using station_test::MachineFixture;

namespace {

class FarmTest : public MachineFixture {
protected:
    // Jobs announced through the SpacemanTask event, in the order they were posted. The test looks
    // here to see whether a tap produced work, and of what kind.
    std::vector<std::shared_ptr<SpacemanTask>> posted;

    // The base set-up comes first because the lines after it use what the fixture provides, such
    // as the install folder and the ui object. The header prefab has to be on disk before a
    // building asks for it.
    void SetUp() override {
        MachineFixture::SetUp();
        Write(install / "Resources/Prefabs/UI/HeaderPrefab/CollectCrop.prefab.json",
              R"({"root": {"name": "H", "components": [{"class": "RectTransform"}, {"class": "Image"}, {"class": "Button"}],
                  "children": [{"name": "Text", "active": false, "components": [{"class": "RectTransform"}, {"class": "Text"}]}]}})");
        // Setting the last-seen time to now makes the time away about zero. Otherwise set-up would
        // credit a crop with offline growth and shift the progress a test asked for.
        AppData::Instance()->outLineTime = TimeManager::Instance()->CurNetTime();
        EventManager::Instance()->AddEvent("SpacemanTask", ui,
                                           [this](std::shared_ptr<SpacemanTask> t) { posted.push_back(t); });
    }
    // Grazieries such as Crop_4 are looked up here too, since they share the crop table.
    static std::shared_ptr<BuildingConfigData> CropRow(const std::string& name) {
        return Row<CropBuildingConfigDatabase>(name);
    }
    // A built field (level 0: 20 food a harvest in 60 s) in the given state.
    template <class T = CropBuilding>
    T* Field(const std::string& name, MachineState state, float progress, int32_t collectBeyond = 0) {
        // State, progress and pending harvest go into the record before the building exists,
        // because its set-up acts on them: a Working record starts a countdown and a ripe one gets
        // a collect header.
        auto row = CropRow(name);
        auto record = Record(*row, 0);
        record->machineState = state;
        record->machineProgress = progress;
        record->collectBeyond = collectBeyond;
        return Building<T>(row, record);
    }
};

}  // namespace

TEST_F(FarmTest, AHarvestCreditsWhatTheFoodRoomTakesAndKeepsTheRest) {
    struct Case {
        int32_t pending, room;
        int32_t credited, left;
        MachineState state;
        const char* tip;
    } cases[] = {
        {10, 3, 3, 7, MachineState::Free, "7"},
        // Row 0 harvests 20.
        {0, 100, 20, 0, MachineState::Working, "(none)"},
        {7, 100, 7, 0, MachineState::Working, "(none)"},
        // A store over its capacity takes nothing and gives nothing back.
        {10, -5, 0, 10, MachineState::Free, "10"},
    };
    for (const auto& c : cases) {
        AppData* app = AppData::Instance();
        // Leaves exactly the given room in the store. A room of -5 puts food 5 above the capacity,
        // the case where nothing may be credited and nothing taken away.
        app->food = app->foodAccommodate - c.room;
        const int32_t before = app->food, plants = app->collectPlant;
        // A pending amount replaces the row's harvest instead of adding to it: with 7 pending and
        // room for 100, 7 is credited and not 27. With 10 pending and room for 3, 3 is credited
        // and 7 stay for the next collection.
        CropBuilding* field = Field("Crop_0", MachineState::Free, 1, c.pending);
        field->OnCollectOver();
        Frame();
        const auto& info = *field->GetConstructInfo();
        EXPECT_EQ(app->food - before, c.credited) << c.pending << "/" << c.room;
        EXPECT_EQ(info.collectBeyond, c.left) << c.pending << "/" << c.room;
        EXPECT_EQ(info.machineState, c.state) << c.pending << "/" << c.room;
        EXPECT_EQ(Tip(field->collectBtn.get()), c.tip) << c.pending << "/" << c.room;
        // Only a harvest that fits counts and starts the next production.
        EXPECT_EQ(app->collectPlant - plants, c.left == 0 ? 1 : 0) << c.pending << "/" << c.room;
        EXPECT_EQ(static_cast<bool>(field->countDown), c.left == 0) << c.pending << "/" << c.room;
        engine::Object::DestroyImmediate(field->gameObject());
    }
}

TEST_F(FarmTest, ATapOnAFullStoreWarnsAndPostsNoJobElseAnImportantCollect) {
    AppData* app = AppData::Instance();
    CropBuilding* field = Field("Crop_1", MachineState::Free, 1, 4);
    // With food equal to capacity there is no room at all, so the tap must be refused: no job, the
    // 4 pending still on the header, and the warning object present in the scene.
    app->food = app->foodAccommodate;
    field->OnPlayerClick();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(Tip(field->collectBtn.get()), "4");
    EXPECT_TRUE(engine::GameObject::Find("BeyondBtn"));
    // Emptying the store lets the same tap through. Since the refused tap posted nothing, exactly
    // one job is expected afterwards.
    app->food = 0;
    field->OnPlayerClick();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->taskEnum, TaskEnum::Collect);
    EXPECT_EQ(posted[0]->priority, PriorityEnum::Important);
    EXPECT_EQ(posted[0]->needStamina, 1);
    EXPECT_EQ(posted[0]->taskPublisher.get(), field);
    // Row 0 collects in 3 s.
    EXPECT_FLOAT_EQ(field->totalTime, 3);
}

TEST_F(FarmTest, TheCropGrowsThroughItsStagesAndRipensAtTheEnd) {
    struct Case {
        float progress;
        int32_t stage;
    } cases[] = {{0, 0}, {0.69f, 0}, {0.7f, 1}, {0.99f, 1}, {1, 2}, {1.5f, 2}};
    // Both limits belong to the later stage: 0.7 is already stage 1 and 1 is already stage 2.
    // Progress beyond 1 stays at stage 2.
    for (const auto& c : cases) EXPECT_EQ(CropBuilding::StageOf(c.progress), c.stage) << c.progress;

    // Half of 60 s is 30 s grown. Twenty seconds more make 50 s, or about 0.83, which is stage 1;
    // another eleven pass 60 s and the field turns ripe.
    CropBuilding* field = Field("Crop_0", MachineState::Working, 0.5f);
    EXPECT_TRUE(field->countDown);
    Frames(20, 1.0f);  // 50 of 60 s: past 0.7
    EXPECT_EQ(field->currentLevel, 1);
    EXPECT_EQ(field->GetConstructInfo()->machineState, MachineState::Working);
    Frames(11, 1.0f);
    EXPECT_EQ(field->currentLevel, 2);
    EXPECT_EQ(field->GetConstructInfo()->machineState, MachineState::Free);
    EXPECT_EQ(Tip(field->collectBtn.get()), "20");
}

TEST_F(FarmTest, SetUpCreditsTheLevelSecondsAndTheTimeAwayToACropButNotToAGraziery) {
    struct Case {
        const char* name;
        float levelSeconds, awaySeconds;
        float progress;
        MachineState state;
    } cases[] = {
        // Row 0 of the crops grows in 60 s.
        {"Crop_0", 10, 0, 0.5f + 10.0f / 60, MachineState::Working},
        {"Crop_0", 10, 5, 0.5f + 15.0f / 60, MachineState::Working},
        {"Crop_0", 0, 40, 1, MachineState::Free},
        {"Crop_0", 40, 0, 1, MachineState::Free},
        {"Crop_4", 10, 40, 0.5f, MachineState::Working},
    };
    for (const auto& c : cases) {
        // The difference between these two times is the number of seconds spent in a level, which
        // set-up adds to a crop's growth.
        LevelManager::Instance()->enterGameSceneTime = LevelManager::Instance()->levelGameSceneTime + c.levelSeconds;
        // Moves the last-seen time into the past, so that set-up finds the wanted number of
        // seconds away.
        AppData::Instance()->outLineTime = TimeManager::Instance()->CurNetTime().AddSeconds(-c.awaySeconds);
        BaseBuilding* b = std::string(c.name) == "Crop_4"
                              ? static_cast<BaseBuilding*>(Field<GrazieBuild>(c.name, MachineState::Working, 0.5f))
                              : Field<CropBuilding>(c.name, MachineState::Working, 0.5f);
        const auto& info = *b->GetConstructInfo();
        // Level and away seconds add up: 10 and 5 give 0.5 + 15/60 = 0.75. Forty seconds would
        // give about 1.17, but progress stops at 1. The graziery keeps its 0.5 whatever the clocks
        // say.
        EXPECT_NEAR(info.machineProgress, c.progress, 1e-3f) << c.name << " " << c.levelSeconds << "+" << c.awaySeconds;
        EXPECT_EQ(info.machineState, c.state) << c.name << " " << c.levelSeconds << "+" << c.awaySeconds;
        // A production that ripened while away is ripe at once.
        EXPECT_EQ(static_cast<bool>(b->collectBtn), c.state == MachineState::Free) << c.name;
        engine::Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(FarmTest, TheFirstFieldBuildsFreeEveryOtherBuildPaysOnceWhenFirstPosted) {
    struct Case {
        const char* name;
        int32_t level;
        bool resumed;
        int32_t paid;
    } cases[] = {
        {"Crop_0", -1, false, 0},
        {"Crop_1", -1, false, 100},
        {"Crop_0", 0, false, 300},
        {"Crop_4", -1, false, 200},
        // A job the set-up posts again was paid before.
        {"Crop_1", -1, true, 0},
        {"Crop_4", 0, true, 0},
    };
    for (const auto& c : cases) {
        AppData* app = AppData::Instance();
        // Refilled in each round so that 5000 less the remaining metal is the price of this build
        // alone; the dearest case costs 300.
        app->metal = 5000;
        auto row = CropRow(c.name);
        auto record = Record(*row, c.level);
        // A resumed job is described entirely by the record: already sent, half done and not
        // complete. Set-up must take it up by itself, so these fields are written before the
        // building is created.
        if (c.resumed) {
            record->isSendTask = true;
            record->progressRate = 0.5f;
            record->isComplete = false;
        }
        BaseBuilding* b = std::string(c.name) == "Crop_4" ? static_cast<BaseBuilding*>(Building<GrazieBuild>(row, record))
                                                           : Building<CropBuilding>(row, record);
        // Only a fresh build is started by the event. Sending it for a resumed job would hide
        // whether set-up posted the job without help.
        if (!c.resumed) EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildStart, row);
        Frame();
        // Only the first construction of Crop_0 is free. Upgrading that same field from level 0
        // costs 300.
        EXPECT_EQ(5000 - app->metal, c.paid) << c.name << " " << c.level << (c.resumed ? " resumed" : "");
        EXPECT_EQ(record->machineState, MachineState::Building) << c.name;
        EXPECT_TRUE(record->isSendTask) << c.name;
        engine::Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(FarmTest, ACancelledBuildReturnsToUnbuiltOrToItsProduction) {
    struct Case {
        const char* name;
        int32_t level;
        MachineState before;
        float progress;
        MachineState after;
        bool countDown, collectHeader;
    } cases[] = {
        {"Crop_1", -1, MachineState::Free, 0, MachineState::Free, false, false},
        {"Crop_0", 0, MachineState::Working, 0.4f, MachineState::Working, true, false},
        {"Crop_0", 0, MachineState::Free, 1, MachineState::Free, false, true},
        {"Crop_4", 0, MachineState::Working, 0.4f, MachineState::Working, true, false},
        {"Crop_5", -1, MachineState::Free, 0, MachineState::Free, false, false},
    };
    for (const auto& c : cases) {
        auto row = CropRow(c.name);
        auto record = Record(*row, c.level);
        record->machineState = c.before;
        record->machineProgress = c.progress;
        // The names are compared as text, so Crop_4 and Crop_5 become grazieries. This works for
        // one-digit numbers only: "Crop_10" would sort before "Crop_4".
        BaseBuilding* b = std::string(c.name) >= "Crop_4" ? static_cast<BaseBuilding*>(Building<GrazieBuild>(row, record))
                                                          : Building<CropBuilding>(row, record);
        EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildStart, row);
        // Proves that the build really began. Without it, a start event that did nothing would
        // leave the record unchanged and the checks after the cancel would pass for no reason.
        ASSERT_EQ(record->machineState, MachineState::Building) << c.name;
        // What the build panel does on cancel.
        EventManager::Instance()->TriggerEvent(BuildingEvent::EventCancelBuild, row);
        // The event and the direct call belong together and run in this order, with a frame
        // afterwards before the result is read.
        b->OnCancelBuild();
        Frame();
        EXPECT_EQ(record->machineState, c.after) << c.name << " " << c.level;
        // The production stood still while the build ran.
        EXPECT_NEAR(record->machineProgress, c.progress, 0.01f) << c.name << " " << c.level;
        EXPECT_FALSE(record->isSendTask) << c.name;
        // The header follows the state returned to: a growing field shows its countdown again, a
        // ripe one its collect button, and an unbuilt one neither.
        EXPECT_EQ(static_cast<bool>(b->countDown), c.countDown) << c.name << " " << c.level;
        EXPECT_EQ(static_cast<bool>(b->collectBtn), c.collectHeader) << c.name << " " << c.level;
        engine::Object::DestroyImmediate(b->gameObject());
    }
    // A cancel saved before this fix: a later set-up takes up the production.
    auto row = CropRow("Crop_2");
    // The record says Building at a quarter grown, and no start event is sent. Set-up alone has to
    // turn it back to Working.
    auto stale = Record(*row, 1);
    stale->machineState = MachineState::Building;
    stale->machineProgress = 0.25f;
    Building<CropBuilding>(row, stale);
    EXPECT_EQ(stale->machineState, MachineState::Working);
}

TEST_F(FarmTest, GrazieryAnimalsGrowFromHalfSize) {
    GrazieBuild* g = Field<GrazieBuild>("Crop_4", MachineState::Working, 0);
    engine::GameObject* model = Node(g->transform(), "Chook");
    Node(model->transform(), "A");
    Node(model->transform(), "B");
    // The model node is assigned by hand; AnimalGrow scales its children, not the node itself.
    g->animals = engine::Ref<engine::Transform>(model->transform());
    struct Case {
        float share, scale;
    } cases[] = {{0, 0.5f}, {0.3f, 0.5f}, {0.8f, 0.8f}, {1, 1}};
    // The scale equals the growth share but never drops below one half: 0.3 still gives 0.5, while
    // 0.8 gives 0.8.
    for (const auto& c : cases) {
        g->AnimalGrow(c.share);
        for (engine::Transform* animal : model->transform()->Children())
            EXPECT_FLOAT_EQ(animal->localScale().x, c.scale) << c.share;
    }
}

TEST_F(FarmTest, AnAnimalNeverWalksToTheLastPointNorTheSamePointTwiceAndStaysPutWithTwoOrFewer) {
    // A fixed seed makes the random choice of targets the same on every run, so a failure can be
    // repeated.
    engine::Random::InitState(7);
    for (int32_t points : {1, 2, 3, 5}) {
        engine::GameObject* graziery = engine::GameObject::Create("Crop_4");
        engine::GameObject* movePoint = Node(graziery->transform(), "MovePoint");
        // The points must exist before Init, which picks the first target from them.
        for (int32_t i = 0; i < points; ++i) Node(movePoint->transform(), "P" + std::to_string(i));
        engine::GameObject* model = Node(graziery->transform(), "Chook");
        engine::GameObject* animal = Node(model->transform(), "A");
        auto* move = animal->AddComponent<AnimalMove>();
        move->Init();
        // The last point is never a target and the current one may not be repeated, so one or two
        // points leave no second place to walk to. The animal then gets no target and does not
        // move.
        if (points < 3) {
            EXPECT_FALSE(move->target) << points;
            EXPECT_FALSE(move->isMove) << points;
            engine::Object::DestroyImmediate(graziery);
            continue;
        }
        engine::Transform* last = movePoint->transform()->GetChild(points - 1);
        engine::Transform* previous = nullptr;
        // Three points leave only P0 and P1 to choose from, so the target has to alternate between
        // them. Forty draws give a wrong choice plenty of chances to show up.
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(move->target) << points;
            EXPECT_NE(move->target.get(), last) << points;
            EXPECT_NE(move->target.get(), previous) << points;
            // Remembered before SetTarget replaces it, so that the next round can compare the new
            // target with the old one.
            previous = move->target.get();
            move->SetTarget();
        }
        engine::Object::DestroyImmediate(graziery);
    }
}

TEST_F(FarmTest, ACompletedBuildOrUpgradeIsRipeAtOnceWithAFullHarvest) {
    struct Case {
        const char* name;
        int32_t level;
        const char* tip;
    } cases[] = {{"Crop_0", -1, "20"}, {"Crop_0", 0, "45"}, {"Crop_4", -1, "40"}};
    // The harvest offered is that of the level just reached: Crop_0 gives 20 after its first build
    // and 45 after the upgrade to level 1.
    for (const auto& c : cases) {
        auto row = CropRow(c.name);
        auto record = Record(*row, c.level);
        const bool graziery = std::string(c.name) == "Crop_4";
        BaseBuilding* b = graziery ? static_cast<BaseBuilding*>(Building<GrazieBuild>(row, record))
                                   : Building<CropBuilding>(row, record);
        Node(b->transform(), graziery ? "Water" : "Weed");
        EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildStart, row);
        // Full progress completes the construction, but the level rises only through the press on
        // the build header below. The frame between them lets that header appear.
        b->OnUpdateConstruct(1);
        Frame();
        Press(b->buildHeaderBtn.get());
        Frames(3);
        EXPECT_EQ(record->level, c.level + 1) << c.name;
        EXPECT_EQ(record->machineState, MachineState::Free) << c.name;
        EXPECT_FALSE(record->isSendTask) << c.name;
        EXPECT_EQ(Tip(b->collectBtn.get()), c.tip) << c.name << " " << c.level;
        // The weeds or water cover an unbuilt site, so only a first construction is checked for
        // hiding them.
        if (c.level < 0) {
            EXPECT_FALSE(b->transform()->Find(graziery ? "Water" : "Weed")->gameObject()->activeSelf()) << c.name;
        }
        engine::Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(FarmTest, StartGrowBeginsAProductionFromTheSproutsAndLeavesAnUnbuiltFieldAlone) {
    CropBuilding* field = Field("Crop_0", MachineState::Free, 1);
    ASSERT_TRUE(field->collectBtn);
    EXPECT_EQ(field->currentLevel, 2);
    field->StartGrow();
    Frame();
    // A reference to the live record, not a copy: the later checks through info see the state
    // after more frames have run.
    const auto& info = *field->GetConstructInfo();
    EXPECT_EQ(info.machineState, MachineState::Working);
    // Below 0.01 of 60 s means less than 0.6 s grown, so the old full progress was really reset.
    EXPECT_LT(info.machineProgress, 0.01f);
    EXPECT_EQ(field->currentLevel, 0);
    EXPECT_TRUE(field->countDown);
    EXPECT_FALSE(field->collectBtn);
    // Row 0 grows in 60 s, from the start again.
    Frames(59, 1.0f);
    // After 59 s the crop is still short of its 60 s; the two seconds that follow take it past the
    // end.
    EXPECT_EQ(info.machineState, MachineState::Working);
    Frames(2, 1.0f);
    EXPECT_EQ(info.machineState, MachineState::Free);
    EXPECT_EQ(Tip(field->collectBtn.get()), "20");

    auto row = CropRow("Crop_2");
    auto unbuilt = Record(*row, -1);
    CropBuilding* weeds = Building<CropBuilding>(row, unbuilt);
    weeds->StartGrow();
    Frame();
    // An unbuilt field has nothing to grow, so StartGrow must neither change it to Working nor
    // give it a countdown.
    EXPECT_NE(unbuilt->machineState, MachineState::Working);
    EXPECT_FALSE(weeds->countDown);
}

TEST_F(FarmTest, APlantInfoHoldsItsThreeFigures) {
    // The three arguments are grow time, rate and reward count, in that order. The values all
    // differ, so a mix-up of two of them would be noticed.
    const PlantInfo plant(30.5f, 0.25f, 12);
    EXPECT_FLOAT_EQ(plant.growTime, 30.5f);
    EXPECT_FLOAT_EQ(plant.growRote, 0.25f);
    EXPECT_EQ(plant.rewardCount, 12);
    const PlantInfo none;
    EXPECT_EQ(none.rewardCount, 0);
}
