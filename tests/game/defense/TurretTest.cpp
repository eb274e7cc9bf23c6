/*
 * Follows a defense building through healing, building, upgrading, breaking, repair, shooting and
 * loading. The machine component runs the construction jobs and header buttons, the Turret or
 * Electric beside it holds the health, and the ConstructInfo record carries level, progress and
 * damage between them. Work is posted as a SpacemanTask event. Tests either finish it themselves,
 * with OnUpdateConstruct(1) and a press on the completion header, or let a spaceman do it.
 */
#include "DefenseFixture.h"

#include "engine/storage/Preferences.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/hangar/ShipCommonBuilding.h"
#include "game/hangar/WarBullets.h"
#include "game/station/buildings/ProductionMachines.h"
#include "game/station/roles/SpacemanTask.h"

using namespace game;
using defense_test::DefenseFixture;

namespace {

// Records each posted job, so the size of jobs tells how often work was offered and shows a job
// posted twice.
class TurretTest : public DefenseFixture {
protected:
    std::vector<std::shared_ptr<SpacemanTask>> jobs;
    void SetUp() override {
        DefenseFixture::SetUp();
        EventManager::Instance()->AddEvent("SpacemanTask", this, [this](std::shared_ptr<SpacemanTask> t) { jobs.push_back(t); });
    }
    static TurretMachine* MachineOf(Turret* t) { return t->GetComponent<TurretMachine>(); }
};

}  // namespace

TEST_F(TurretTest, OutsideAnAssaultTheMachineHealsATenthOfTheWholeHealthEveryThreeTenthsOfASecond) {
    // 100 health from 10 lacks 90 and takes 9 ticks of 10. 105 from 10 lacks 95; 105 / 10 is cut
    // to 10, so nine ticks reach 100 and the tenth has to stop at 105.
    struct Case {
        float total, start;
        int ticks;  // until whole, -1 never
    } cases[] = {
        {100, 10, 9},
        // 105 / 10 heals 10 a tick as well.
        {105, 10, 10},
        {8, 4, -1},
        // A destroyed turret waits for its repair.
        {100, 0, -1},
    };
    for (const auto& c : cases) {
        Turret* t = AddTurret(0);
        auto info = t->Info();
        ASSERT_TRUE(info);
        info->totalBlood = c.total;
        info->blood = c.start;
        int ticks = 0;
        // The limit of 20 ends the loop for turrets that do not become whole.
        while (ticks < 20 && info->blood < info->totalBlood) {
            // Two frames of 0.15 seconds make up one healing tick of 0.3.
            Frames(2, 0.15f);
            ++ticks;
        }
        EXPECT_EQ(c.ticks < 0 ? -1 : ticks, c.ticks) << c.total << "/" << c.start;
        engine::Object::DestroyImmediate(t->gameObject());
    }
    // While an assault runs nothing heals.
    Turret* t = AddTurret(0);
    t->Info()->blood = 50;
    EnemyManager::Instance()->isInAssaultEvent = true;
    // One second covers three ticks, enough to show any healing.
    Frames(10, 0.1f);
    EXPECT_FLOAT_EQ(t->Info()->blood, 50);
}

TEST_F(TurretTest, BuildAndUpgradeArePaidJobsAndTheTopLevelOffersNoMore) {
    BuildGlobal::technologyLevel = 5;
    // 5000 metal covers all three steps, which cost 1010 together, so a refusal cannot come from
    // the price.
    AppData::Instance()->metal = 5000;
    TurretMachine* m = MachineOf(AddTurret(-1));
    auto record = m->GetConstructInfo();
    // The loop value is the level each round ends on: the unbuilt turret goes from -1 to 0, then
    // to 1 and 2. Each round posts exactly one job.
    for (int32_t level : {0, 1, 2}) {
        EventManager::Instance()->TriggerEvent("EventBuildStart", m->buildingInfo);
        ASSERT_EQ(jobs.size(), static_cast<size_t>(level + 1));
        EXPECT_EQ(jobs.back()->priority, PriorityEnum::Important);
        // A share of 1 reports the work as finished. The level rises only with the press on the
        // header that appears now.
        m->OnUpdateConstruct(1);
        ASSERT_TRUE(m->buildHeaderBtn);
        EXPECT_EQ(m->buildHeaderBtn->state, level == 0 ? HeaderState::CompleteBtn : HeaderState::LevelUpComplete);
        Press(m->buildHeaderBtn.get());
        Frames(3);
        EXPECT_EQ(record->level, level);
        EXPECT_FALSE(record->isSendTask);
        auto info = m->GetComponent<Turret>()->Info();
        // Rows are keyed by the level as text, and the turret must have taken its attack and
        // health from the row it just reached.
        auto row = ConfigManager::Instance().GetDatabase<TurretConfigDatabase>()->GetDataByKey(std::to_string(level));
        EXPECT_EQ(info->level, level);
        EXPECT_EQ(info->attack, row->attack);
        EXPECT_FLOAT_EQ(info->totalBlood, static_cast<float>(row->blood));
    }
    // Rows 0, 1 and 2 paid 200, 330 and 480 metal.
    EXPECT_EQ(AppData::Instance()->metal, 5000 - 200 - 330 - 480);
    // The default is 1, so reading 0 shows that the key was really stored when the turret was
    // built.
    EXPECT_EQ(engine::Preferences::GetInt("建造第1个炮台", 1), 0);
    // Level 2 is the last row: no gate passes, no experience, no job.
    EXPECT_FALSE(m->LevelAchieved());
    EXPECT_EQ(m->GetExp(), 0);
    EXPECT_FALSE(m->GetData().has_value());
    // At the top level the same event that started the earlier jobs is ignored, and the count
    // stays at 3.
    EventManager::Instance()->TriggerEvent("EventBuildStart", m->buildingInfo);
    EXPECT_EQ(jobs.size(), 3u);
    EXPECT_FALSE(m->levelUpHeader);
}

TEST_F(TurretTest, ADestroyedTurretIsRepairedForFreeAtItsLevel) {
    AppData::Instance()->metal = 1000;
    Turret* t = AddTurret(1);
    TurretMachine* m = MachineOf(t);
    auto record = m->GetConstructInfo();
    // The health is emptied by hand, so OnBuildDestroy has to be called too; it is what marks the
    // record as badly damaged.
    t->Info()->blood = 0;
    t->OnBuildDestroy();
    EXPECT_EQ(record->machineState, MachineState::Badly);
    // No repair offer during an assault.
    EnemyManager::Instance()->isInAssaultEvent = true;
    Frames(2);
    EXPECT_FALSE(m->repairBtn);
    EnemyManager::Instance()->isInAssaultEvent = false;
    Frames(2);
    ASSERT_TRUE(m->repairBtn);
    // The press posts the job and takes the button away, so a second press cannot post it again.
    Press(m->repairBtn.get());
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_FLOAT_EQ(record->progressTime, 40);  // row 1's repair time
    EXPECT_FALSE(m->repairBtn);
    Frames(2);
    EXPECT_FALSE(m->repairBtn);  // not while the job runs
    m->OnUpdateConstruct(1);
    ASSERT_TRUE(m->buildHeaderBtn);
    // A repair finishes through the same header state as an upgrade, but the level must stay at 1
    // and no metal may be taken.
    EXPECT_EQ(m->buildHeaderBtn->state, HeaderState::LevelUpComplete);
    Press(m->buildHeaderBtn.get());
    Frames(3);
    EXPECT_EQ(record->level, 1);
    EXPECT_EQ(record->machineState, MachineState::Free);
    EXPECT_EQ(t->breakType, BreakType::Full);
    EXPECT_FLOAT_EQ(t->Info()->blood, t->Info()->totalBlood);
    EXPECT_EQ(AppData::Instance()->metal, 1000);
}

// A destroyed machine bound again at a launch: a job it was saved with is
// its repair, posted again with its level's repair time (the worker resumes
// at the share done); without one it posts nothing and offers its repair
// button, whose press posts the one job.
TEST_F(TurretTest, ARestoredBrokenMachineResumesItsRepairOrWaitsForItsButton) {
    struct Case {
        bool accumulator;
        int32_t level;
        float repairTime;  // the level's row
    };
    for (const Case& c : {Case{false, 0, 30}, Case{false, 2, 50}, Case{true, 3, 60}}) {
        for (const bool withJob : {true, false}) {
            SCOPED_TRACE(std::to_string(c.level) + (c.accumulator ? " accumulator" : " turret") +
                         (withJob ? " with its repair" : " without a job"));
            // Both machines share this base class, so turret and accumulator go through the same
            // steps below.
            EnergyBuild* m = nullptr;
            if (c.accumulator) m = AddAccumulator(c.level)->GetComponent<AccumulatorMachine>();
            else m = MachineOf(AddTurret(c.level));
            // A copy of the record plays the part of the loaded save. Its flags are set before it
            // is bound, because binding is the moment that decides between resuming the job and
            // waiting for the button.
            auto saved = std::make_shared<ConstructInfo>(*m->GetConstructInfo());
            saved->machineState = MachineState::Badly;
            saved->isComplete = !withJob;
            saved->isSendTask = withJob;
            saved->progressRate = withJob ? 0.5f : 0;
            saved->progressTime = withJob ? c.repairTime : 0;
            // Drops jobs from earlier rounds, so the count below belongs to this binding alone.
            jobs.clear();
            m->SetConstructInfo(saved);
            Frames(3);
            EXPECT_EQ(jobs.size(), withJob ? 1u : 0u);
            EXPECT_EQ(saved->isSendTask, withJob);
            EXPECT_FLOAT_EQ(saved->progressTime, withJob ? c.repairTime : 0);
            // The share done must survive the binding; setting it back to 0 would make the worker
            // start over.
            EXPECT_FLOAT_EQ(saved->progressRate, withJob ? 0.5f : 0);
            EXPECT_EQ(saved->level, c.level);
            if (withJob) {
                EXPECT_FALSE(m->repairBtn);
                continue;
            }
            ASSERT_TRUE(m->repairBtn);
            Press(m->repairBtn.get());
            Frames(2);
            EXPECT_EQ(jobs.size(), 1u);
            EXPECT_FLOAT_EQ(saved->progressTime, c.repairTime);
        }
    }
}

TEST_F(TurretTest, HitsBreakAtHalfAndDestroyOnceWhileLoadsRestoreByTheSavedHealth) {
    EnemyManager::Instance()->isInAssaultEvent = true;
    Turret* t = AddTurret(0);
    auto info = t->Info();
    info->totalBlood = 100;
    info->blood = 60;
    Enemy* pirate = AddPirate({0, 10, 30}, 100, 10);
    ASSERT_TRUE(t->BeAttacked(pirate->transform()));
    // 60 - 10 leaves exactly half of 100, and a hit that reaches half already breaks the turret
    // mildly. The construction record has to follow, since it is what gets saved.
    EXPECT_FLOAT_EQ(info->blood, 50);
    EXPECT_EQ(t->breakType, BreakType::Mild);
    EXPECT_EQ(MachineOf(t)->GetConstructInfo()->machineState, MachineState::Mild);
    // A hit above the health leaves 0 and destroys the turret once.
    pirate->Info->atk = 80;
    ASSERT_TRUE(t->BeAttacked(pirate->transform()));
    EXPECT_FLOAT_EQ(info->blood, 0);
    EXPECT_EQ(t->breakType, BreakType::Badly);
    EXPECT_FALSE(t->BeAttacked(pirate->transform()));

    // Loading draws the line differently from a hit: exactly half still counts as whole, and 49 of
    // 100 is the first mild break. Using one comparison for both would fail either this table or
    // the check above.
    struct Case {
        float blood;
        BreakType type;
    } loads[] = {{50, BreakType::Full}, {49, BreakType::Mild}, {0, BreakType::Badly}, {100, BreakType::Full}};
    for (const auto& c : loads) {
        Turret* loaded = AddTurret(0);
        auto saved = loaded->Info();
        saved->totalBlood = 100;
        saved->blood = c.blood;
        // Without its record and with the break type set back, the turret is as it was before
        // loading, and the call must work out the damage from the saved health.
        loaded->info = nullptr;
        loaded->breakType = BreakType::Full;
        loaded->OnSetConstructInfo();
        EXPECT_EQ(loaded->breakType, c.type) << c.blood;
    }
}

TEST_F(TurretTest, TheTurretAimsAtTheLastListedPirateAndDropsItOutOfRange) {
    EnemyManager::Instance()->isInAssaultEvent = true;
    Turret* t = AddTurret(2, {0, 10, 0});
    // Range 13 at level 2; the first pirate is nearer. Both hold still.
    AddPirate({0, 10, 5})->Info->moveSpeed = 0;
    Enemy* far = AddPirate({0, 10, 40});
    far->Info->moveSpeed = 0;
    Frames(60, 0.02f);
    // Aiming goes by the order of the list and not by distance: after 1.2 seconds the turret has
    // picked the pirate 40 units away, although the other stands only 5 away.
    EXPECT_EQ(t->enemy.get(), far);
    Frames(80, 0.02f);
    // Out of range: dropped, never a shot at the nearer one.
    EXPECT_FALSE(t->isFireEffectShow);
    // 10 units is inside the range of 13. Three seconds are then enough to aim again and land a
    // hit.
    far->transform()->SetPosition({0, 10, 10});
    Frames(150, 0.02f);
    EXPECT_EQ(t->enemy.get(), far);
    EXPECT_LT(far->Info->blood, 100);
}

TEST_F(TurretTest, TheLevelZeroShotAppliesNoHitWhileTheOthersDo) {
    EnemyManager::Instance()->isInAssaultEvent = true;
    struct Case {
        int32_t level;
        bool hurts;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        Turret* t = AddTurret(c.level, {0, 10, 0});
        Enemy* pirate = AddPirate({0, 10, 5}, 500);
        t->Atk(pirate->transform());
        // One second is ample for a shot over 5 units, so a pirate at full health means that no
        // damage was applied, not that the shot was still under way.
        Frames(50, 0.02f);
        EXPECT_EQ(pirate->Info->blood < 500, c.hurts) << c.level;
        engine::Object::DestroyImmediate(t->gameObject());
        engine::Object::DestroyImmediate(pirate->gameObject());
        // The list would otherwise keep an entry for the destroyed pirate into the next round.
        EnemyManager::Instance()->enemyList.clear();
    }
}

TEST_F(TurretTest, AnAccumulatorHealedWholeEndsItsBreakAndTakesItsLevelsHealthOnAnUpgrade) {
    Electric* e = AddAccumulator(0);
    auto info = e->Info();
    ASSERT_TRUE(info);
    // 40 percent is below half, so OnBreak rates the damage as mild. Healing then has to clear the
    // break type as well as fill the health.
    info->blood = info->totalBlood * 0.4f;
    e->OnBreak();
    ASSERT_EQ(e->breakType, BreakType::Mild);
    Frames(40, 0.1f);
    EXPECT_FLOAT_EQ(info->blood, info->totalBlood);
    EXPECT_EQ(e->breakType, BreakType::Full);
    // Current health rises to the new maximum too, so an upgrade leaves the accumulator whole.
    e->OnLevelUp(2);
    EXPECT_EQ(info->level, 2);
    EXPECT_FLOAT_EQ(info->totalBlood, 220);  // row 2's health
    EXPECT_FLOAT_EQ(info->blood, 220);
    // An unbuilt accumulator has no record yet.
    Electric* unbuilt = AddAccumulator(-1);
    EXPECT_FALSE(unbuilt->Info());
}

// A worker standing at the site takes a job posted fresh or resumed at half
// done: the resumed one takes half the fresh one's time (its whole time less
// the share done), for the ship's upgrade, the turret's build, upgrade and
// repair and the accumulator's repair alike.
TEST_F(TurretTest, AJobResumedHalfDoneTakesHalfTheTimeOfAFreshOne) {
    // High enough for each kind of job below, so that neither the technology level nor the metal
    // holds one back.
    BuildGlobal::technologyLevel = 9;
    AppData::Instance()->metal = 100000;
    auto shipRow = ConfigManager::Instance().GetDatabase<ShipCommonConfigDatabase>()->GetDataByKey("ship1");
    ASSERT_TRUE(shipRow);
    enum class Kind { ShipUpgrade, TurretBuild, TurretUpgrade, TurretRepair, AccumulatorRepair };
    // The building of the kind, its job posted at `rate` done, and the seconds
    // until its completion header shows.
    auto duration = [&](Kind kind, float rate) -> double {
        // nextId grows with each turret and accumulator, which places them 30 units apart: 100
        // gives x = 3000 and 101 gives 3030. They are not destroyed between runs.
        const glm::vec3 at(nextId * 30.0f, 10, 0);
        BaseBuilding* b = nullptr;
        if (kind == Kind::ShipUpgrade) {
            engine::GameObject* go = engine::GameObject::Create("ship1");
            go->transform()->SetPosition(at);
            Node(go->transform(), "StandPos");
            auto* ship = go->AddComponent<ShipCommonBuilding>();
            ship->SetBuildingInfo(shipRow);
            auto record = std::make_shared<ConstructInfo>();
            record->type = BuildType::BuildShip;
            record->id = shipRow->id;
            record->level = 1;
            record->isComplete = true;
            BuildData::Instance()->constructInfos.push_back(record);
            ship->SetConstructInfo(record);
            // The ship's two models arrive over several frames, and the job is posted only once
            // both are there.
            EXPECT_TRUE(FramesUntil([ship] { return ship->buildAfter && ship->buildBefore; }));
            b = ship;
        } else if (kind == Kind::AccumulatorRepair) {
            b = AddAccumulator(0, at)->GetComponent<AccumulatorMachine>();
        } else {
            // The starting level selects the work: -1 is still to be built, 0 can be upgraded, and
            // 1 is the level at which the turret is repaired.
            b = MachineOf(AddTurret(kind == Kind::TurretBuild ? -1 : kind == Kind::TurretUpgrade ? 0 : 1, at));
        }
        // The worker starts on the stand position, so no flight time enters the measurement.
        SpaceMan* man = AddSpaceman(0, b->GetStandPos()->position());
        auto record = b->GetConstructInfo();
        // The share has to be in the record before the job is posted, since the job takes its
        // remaining time from it.
        record->progressRate = rate;
        const bool repair = kind == Kind::TurretRepair || kind == Kind::AccumulatorRepair;
        if (repair) {
            record->machineState = MachineState::Badly;
            b->RepairTask();
        } else {
            EventManager::Instance()->TriggerEvent("EventBuildStart", b->buildingInfo);
        }
        // This is the engine's clock, so the result depends on simulated frames and not on the
        // speed of the computer.
        const double start = engine::Time::timeAsDouble();
        EXPECT_TRUE(FramesUntil([b] { return b->buildHeaderBtn.get() != nullptr; }, 30000));
        const double seconds = engine::Time::timeAsDouble() - start;
        // Removes the worker together with its list entries, so the next run has just its own
        // spaceman to take the job.
        engine::Object::DestroyImmediate(man->gameObject());
        RoleManager::Instance()->spacemanList.clear();
        RoleData::Instance()->spacemanInfoList.clear();
        return seconds;
    };
    for (Kind kind : {Kind::ShipUpgrade, Kind::TurretBuild, Kind::TurretUpgrade, Kind::TurretRepair,
                      Kind::AccumulatorRepair}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const double fresh = duration(kind, 0);
        const double resumed = duration(kind, 0.5f);
        // Keeps the comparison meaningful: above 10 seconds the two times differ by more than 5,
        // well beyond the tolerance of 1.5.
        EXPECT_GT(fresh, 10);
        // Time spent before the work begins is not halved. If it is c, the resumed run exceeds
        // half the fresh one by c / 2, so the tolerance allows up to 3 seconds of it.
        EXPECT_NEAR(resumed, fresh / 2, 1.5);
    }
}
