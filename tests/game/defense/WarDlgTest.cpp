/*
 * Drives the pirate war in simulated frames and checks what the player would notice: the overlay's
 * counter, countdown tip and warning, the slowed clock, the end of a wave and a pirate's choice of
 * target. The tests reach into the singletons EnemyManager and RoleData to set up a small
 * situation by hand instead of starting a full assault. Time moves on when a test runs frames or
 * seconds, so the amounts run before a check are part of what is being tested.
 */
#include "DefenseFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/guide/BaseGuideStep.h"
#include "game/hangar/EnemyStates.h"
#include "game/hangar/WarDlg.h"
#include "game/hangar/WarResultDlg.h"

using namespace game;
using defense_test::DefenseFixture;

namespace {

// A tutorial step that may always start.
class OpenStep : public BaseGuideStep {
public:
    bool CheckTrigger() override { return true; }
};

class WarDlgTest : public DefenseFixture {
protected:
    // Showing the layer does not make it available at once, so frames run until the manager
    // returns it. A failed wait is reported but does not stop the test, and the result may then be
    // null.
    WarDlg* Overlay() {
        ui->ShowLayer<WarDlg>();
        EXPECT_TRUE(FramesUntil([this] { return ui->GetLayer<WarDlg>() != nullptr; }));
        return ui->GetLayer<WarDlg>();
    }
    // The first pirate of the run (a turret keeps it from flying home), with
    // a tutorial sub-step 1 of main step 3 that may start; its check runs 120
    // frames of 0.017 s later.
    void FirstPirateWithAStep() {
        AddTurret(0);
        Enemy* pirate = AddPirate({0, 10, 40});
        // Speed 0 keeps the pirate where it was placed while the test waits for the check.
        pirate->Info->moveSpeed = 0;
        auto* step = pirate->gameObject()->AddComponent<OpenStep>();
        // Main step 3 and index 1 are the pair that a sub-step-over event must carry to end this
        // step.
        step->mainId = static_cast<GuideMainStep>(3);
        step->stepIndex = 1;
    }
    // Horizontal anchored position, the value the slides change. The object must have a
    // RectTransform.
    static float X(engine::Transform* t) { return t->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x; }
};

}  // namespace

TEST_F(WarDlgTest, TheCounterAndTheCountdownTipSlideByTheirValues) {
    WarDlg* dlg = Overlay();
    WarContent* counter = dlg->GetWarContent();
    ASSERT_TRUE(counter);
    struct Case {
        int32_t num;
        const char* text;
        float x;
    } counts[] = {{3, "剩余敌人总数:3", 0}, {0, "剩余敌人总数:0", -800}, {2, "剩余敌人总数:2", 0}};
    // Zero stands between two positive counts so that both directions are covered: out to -800 and
    // back to 0. The 1.2 s gives the slide time to finish before its position is read.
    for (const auto& c : counts) {
        counter->UpdateEnemyNum(c.num);
        Run(1.2);
        EXPECT_EQ(TextAt(dlg->transform(), "WarContent/MonsterNum/Text"), c.text);
        EXPECT_NEAR(X(counter->transform()), c.x, 0.5f) << c.num;
    }
    struct Tip {
        int32_t second;
        const char* text;
        float x;
    } tips[] = {{9, "侦测到陨石雨00:09后抵达!", 0}, {10, "侦测到陨石雨00:10后抵达!", 0}, {0, "侦测到陨石雨00:00后抵达!", -800}};
    // 9 and 10 straddle the change from one digit to two, which the padded 00:09 and 00:10 show.
    // At 0 the text is still updated although the tip slides out.
    for (const auto& t : tips) {
        dlg->ShowPreviewTip(t.second);
        Run(1.2);
        EXPECT_EQ(TextAt(dlg->transform(), "PreviewTip/Text"), t.text);
        EXPECT_NEAR(X(dlg->previewTip.get()), t.x, 0.5f) << t.second;
    }
    // A negative count changes nothing.
    dlg->ShowPreviewTip(-1);
    EXPECT_EQ(TextAt(dlg->transform(), "PreviewTip/Text"), "侦测到陨石雨00:00后抵达!");
}

TEST_F(WarDlgTest, ASecondWarningWhileOneShowsNeitherShortensNorExtendsIt) {
    WarDlg* dlg = Overlay();
    CoroutineManager::Instance()->ExecuteOnce(dlg->ShowWarningTip(3));
    Run(2);
    // The first warning runs from 0 to 3 s and this one starts at 2 s. The tip must still be on
    // now and off at 3.2 s; had the second call restarted the time, it would stay until 5 s.
    CoroutineManager::Instance()->ExecuteOnce(dlg->ShowWarningTip(3));
    ASSERT_TRUE(dlg->tipWarning->activeSelf());
    Run(1.2);
    EXPECT_FALSE(dlg->tipWarning->activeSelf());
}

TEST_F(WarDlgTest, TheFirstPiratesTutorialCheckSlowsTheClockUntilItsSubStepEnds) {
    FirstPirateWithAStep();
    // The check is due after 120 * 0.017 = 2.04 s. The clock is read at 1.9 s, just before it, and
    // at 2.2 s, just after.
    Run(1.9);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    Run(0.3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_TRUE(Logged("enemy CheckTrigger"));
    // Another sub-step's end leaves it slow; its own brings it back.
    EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", static_cast<GuideMainStep>(3), 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", static_cast<GuideMainStep>(3), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(WarDlgTest, TheEndOfTheWarBringsTheClockBackAtTheLatest) {
    FirstPirateWithAStep();
    Run(2.5);
    // Must hold first, or the return to 1 below would prove nothing. No sub-step event is sent
    // here, so the reset alone has to restore the clock.
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EnemyManager::Instance()->ResetManager();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(WarDlgTest, APirateWithoutATemplateLeavesTheWaveSoItStillEnds) {
    EnemyManager* manager = EnemyManager::Instance();
    manager->isInAssaultEvent = true;
    RoleData* data = RoleData::Instance();
    // A wave of one, entered by hand in both places that track it: the remaining count and the
    // info list. Both must be emptied for the wave to end.
    data->initEnemyNum = 1;
    auto info = std::make_shared<EnemyInfo>();
    info->id = 1;  // no template but kind 0's
    info->blood = info->totalBlood = 10;
    data->enemyInfoList.push_back(info);
    manager->CreatEnemy(info);
    Frames(3);
    EXPECT_TRUE(Logged("leaves the wave"));
    EXPECT_EQ(data->initEnemyNum, 0);
    EXPECT_TRUE(data->enemyInfoList.empty());
    ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<WarResultDlg>(); }, 300));
    Press(ui->GetLayer<WarResultDlg>()->transform(), "GetBt");
    // The assault flag outlasts the wave itself and is cleared by the button of the result dialog.
    EXPECT_FALSE(manager->isInAssaultEvent);
}

TEST_F(WarDlgTest, APirateOnAnAccumulatorTurnsOnASpacemanThatHitsItNotOnATurret) {
    EnemyManager::Instance()->isInAssaultEvent = true;
    Electric* acc = AddAccumulator(0, {0, 10, 0});
    Turret* turret = AddTurret(0, {100, 10, 100});
    turret->Info()->blood = 0;  // no turret left: the pirate goes for the accumulator
    Enemy* pirate = AddPirate({0, 10, 2});
    pirate->Info->moveSpeed = 0;
    Frames(3);
    // The cast gives null unless the pirate has already entered its attack state, which the three
    // frames above allow for.
    auto* atk = dynamic_cast<EnemyAtkState*>(pirate->FsmSystem()->NowState());
    ASSERT_TRUE(atk);
    ASSERT_EQ(atk->atkArgs->targetType, WarUnitEnum::ElectricBuild);
    Turret* shooter = AddTurret(0, {0, 10, 8});
    pirate->BeAttacked(shooter->transform());
    EXPECT_EQ(atk->atkArgs->target.get(), acc->transform());
    // The spaceman stands 28 units from the pirate and the turret that shot it 6, so the switch of
    // target cannot come from being nearer.
    SpaceMan* man = AddSpaceman(0, {0, 10, 30});
    pirate->BeAttacked(man->transform());
    EXPECT_EQ(atk->atkArgs->target.get(), man->transform());
    EXPECT_EQ(atk->atkArgs->targetType, WarUnitEnum::Spaceman);
}
