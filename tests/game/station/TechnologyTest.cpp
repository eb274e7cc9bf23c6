/*
 * Checks how finishing one building affects others: a technology completion raises the global
 * level and lights upgrade markers, and a revealed floor unlocks a machine. The tests take config
 * rows, pair them with construction records, place the buildings and then act through a button
 * press, a coroutine or an event. Results are read after some frames from the buildings, from
 * BuildData and from BuildGlobal::technologyLevel, which the buildings share.
 */
#include "MachineFixture.h"

#include "engine/assets/Asset.h"
#include "game/core/EventManager.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/CapacityMachines.h"
#include "game/station/buildings/FloorBuilding.h"

using namespace game;
using station_test::MachineFixture;

namespace {
class TechnologyTest : public MachineFixture {};
}  // namespace

TEST_F(TechnologyTest, ACompletionToLevelNShowsInItTheMarkerOfABuildingWhoseNextRowAsksN) {
    auto techRow = Row<EnergyBuildingConfigDatabase>("keyanshi");
    auto tech = BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildEnergy, 0);
    ASSERT_TRUE(tech);
    // Level 0 with full progress but not complete: the work is done and waits for the press on the
    // header button.
    tech->level = 0;
    tech->isComplete = false;
    tech->progressRate = 1;
    auto* lab = Building<TechnologyMachine>(techRow, nullptr);
    lab->SetConstructInfo(tech);
    Frame();
    EXPECT_EQ(BuildGlobal::technologyLevel, 0);
    ASSERT_TRUE(lab->buildHeaderBtn);

    // The granary's row 1 asks for technology level 1, the bunker's row 0 for 2.
    auto granaryRow = Row<EnergyBuildingConfigDatabase>("liangcang0");
    auto bunkerRow = Row<EnergyBuildingConfigDatabase>("kuangcang0");
    auto* granary = Building<GranaryMachine>(granaryRow, Record(*granaryRow, 0));
    auto* bunker = Building<BunkerMachine>(bunkerRow, Record(*bunkerRow, 0));
    // A big-farm area (its first row asks for level 0) has no upgrade to offer.
    auto areaRow = Row<EnergyBuildingConfigDatabase>("dajizuo1");
    auto* area = Building<BigFarm>(areaRow, Record(*areaRow, 0));
    // The technology level is still 0 here, so the marker seen later comes from the completion.
    EXPECT_FALSE(granary->levelUpHeader);

    Press(lab->buildHeaderBtn.get());
    Frames(3);
    EXPECT_EQ(tech->level, 1);
    EXPECT_TRUE(tech->isComplete);
    EXPECT_EQ(BuildGlobal::technologyLevel, 1);
    // The new level 1 meets the granary's 1 but not the bunker's 2.
    EXPECT_TRUE(granary->levelUpHeader);
    EXPECT_FALSE(bunker->levelUpHeader);
    EXPECT_FALSE(area->levelUpHeader);
    // Every technology row asks for civilisation level 0, which a new game has.
    EXPECT_EQ(WorldData::Instance()->worldLevel, 0);
    EXPECT_TRUE(lab->LevelAchieved());
    EXPECT_TRUE(lab->levelUpHeader);
}

// The completion's finished model shows even when its level-up effect has
// no template.
TEST_F(TechnologyTest, ACompletionWithoutTheEffectTemplateShowsTheFinishedModel) {
    auto techRow = Row<EnergyBuildingConfigDatabase>("keyanshi");
    auto tech = BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildEnergy, 0);
    ASSERT_TRUE(tech);
    auto* lab = Building<TechnologyMachine>(techRow, nullptr);
    lab->SetConstructInfo(tech);
    Frame();
    // An empty asset stands in for the effect's template.
    lab->levelUpPre2 = std::make_shared<engine::PrefabAsset>();
    // Starts from the unfinished look, so both switches below have to be made by the coroutine.
    lab->buildBefore->SetActive(true);
    lab->buildAfter->SetActive(false);
    lab->StartCoroutine(lab->MagnifyBuildAfter());
    Run(1);
    EXPECT_FALSE(lab->buildBefore->activeSelf());
    EXPECT_TRUE(lab->buildAfter->activeSelf());
}

TEST_F(TechnologyTest, AFloorRevealUnlocksAMachineOnlyWhenAllItsFloorsAreComplete) {
    auto machineRow = Row<EnergyBuildingConfigDatabase>("taikongcang0");
    // Two ids in the unlock list make the machine wait for two floors.
    machineRow->unlock = {101, 102};
    auto* room = Building<RestRoomMachine>(machineRow, nullptr);
    auto floorA = Row<FloorBuildingConfigDatabase>("floor_taikongcang0");
    auto floorB = Row<FloorBuildingConfigDatabase>("floor_taikongcang1");
    auto recordA = Record(*floorA, 0), recordB = Record(*floorB, -1);
    BuildData::Instance()->constructInfos.push_back(recordA);
    BuildData::Instance()->constructInfos.push_back(recordB);
    // Looks the record up anew at each call, because it does not exist until the machine is
    // unlocked.
    auto saved = [] { return BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildEnergy, 1); };

    // The steps build on each other: the unlock comes last, since its record stays.
    struct Step {
        std::shared_ptr<BuildingConfigData> revealed;
        bool bComplete;
        bool unlocked;
    } steps[] = {
        {floorA, false, false},  // the second floor is not finished
        {machineRow, true, false},  // not a floor
        {floorB, true, true},
    };
    for (const auto& s : steps) {
        // Has to be set before the event, whose handling reads the floor's state.
        recordB->isComplete = s.bComplete;
        EventManager::Instance()->TriggerEvent("EventNextBuildPart", s.revealed);
        Frame();
        EXPECT_EQ(static_cast<bool>(saved()), s.unlocked) << s.revealed->name;
    }
    EXPECT_EQ(room->GetConstructInfo(), saved());
    // Unlocked is not yet built: the new record starts at -1, below level 0.
    EXPECT_EQ(saved()->level, -1);
}
