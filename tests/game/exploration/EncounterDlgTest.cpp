// The battle encounter: its steps, the duel, its result and a missed chance.
#include "tests/game/exploration/GalaxyEventFixture.h"

#include <algorithm>
#include <set>
#include <typeindex>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/exploration/EncounterDlg.h"
#include "game/exploration/FightEncounterContent.h"
#include "game/exploration/MonsterProprety.h"
#include "game/exploration/PropertyContainer.h"
#include "game/exploration/SelectEncounterContent.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include <cmath>
#include "game/exploration/ResultEncounterContent.h"
#include "game/exploration/RiskShipManager.h"
#include "game/station/BuildData.h"

namespace exploration_test {
namespace {

using EStep = EncounterDlg::EncounterStep;
using EArgs = EncounterDlg::EncounterArgs;

// Each test pins the numbers it depends on by rewriting config rows, opens the dialog at a chosen
// step, moves game time on by frames and reads labels and pictures by node path. The second value
// of the arguments depends on the step: an enemy row id for the choice and the fight, the outcome
// as a bool for the result.
class EncounterDlgTest : public GalaxyEventFixture {
protected:
    // The outcomes of the encounter's completion event are what the tests compare in completions:
    // true for a won encounter, false for one lost, missed or fled.
    void SetUp() override {
        GalaxyEventFixture::SetUp();
        Listen("EncounterEventComplete");
    }
    // The enemy ship row `id`, changed for the test.
    static void Enemy(int32_t id, float ce, float blood, float luck) {
        // The row is edited in place, so a dialog that is already open can meet the new figures
        // too; the shield test relies on this between two shots. The assertion on a missing row
        // leaves only this helper, and the calling test runs on.
        auto row = ConfigManager::Instance().GetDatabase<EnemyShipConfigDatabase>()->GetConfigData(
            [id](const EnemyShipConfigData& r) { return r.id == id; });
        ASSERT_NE(row, nullptr);
        row->ce = ce;
        row->blood = blood;
        row->luck = luck;
    }
    // The ship table's row of the station ship's saved level, changed for the test.
    static void OwnShip(float ce, float blood, float luck) {
        // The row is picked by the level saved at the time of the call, so a test that also sets
        // the level has to do that first.
        auto row = RiskShipManager::ShipConfigOfSavedLevel();
        ASSERT_NE(row, nullptr);
        row->ce = ce;
        row->blood = blood;
        row->luck = luck;
    }
    // The search includes inactive children, so the page is found even while another step is
    // showing. The dialog must exist; a missing page gives null.
    static FightEncounterContent* Fight(EncounterDlg* dlg) {
        auto pages = dlg->GetComponentsInChildren<FightEncounterContent>(true);
        return pages.empty() ? nullptr : pages.front();
    }
    // Null both without a dialog and while another page is showing, which lets a frame loop poll
    // it as its end condition.
    static ResultEncounterContent* ResultShown(EncounterDlg* dlg) {
        return dlg ? dynamic_cast<ResultEncounterContent*>(dlg->showContent.get()) : nullptr;
    }
    // Reads the label whether or not its bubble is visible; a test that cares about visibility
    // asks Shown as well.
    static std::string Talk(FightEncounterContent* fight, bool self) {
        return TextAt(fight->transform(), std::string(self ? "SelfTalk" : "OtherTalk") + "/TalkImg/TalkText");
    }
    // A missing node or animator gives "(none)", so a wrong path fails as a readable mismatch and
    // not as a crash.
    static std::string State(engine::Transform* t) {
        auto* animator = t ? t->gameObject()->GetComponent<engine::Animator>() : nullptr;
        return animator ? animator->GetCurrentAnimatorStateInfo(0).name : "(none)";
    }
};

// With luck at 0 on both sides the damage is plain attack: 50 falls to 30, 10 and then 0, held
// there though the third 20 exceeds what is left. The enemy lands two strikes if the player opens
// and three if it opens itself, so the player keeps 80 or 70.
TEST_F(EncounterDlgTest, TheDuelOf100And20Against50And10IsWonThreeSecondsAfterTheThirdStrike) {
    OwnShip(20, 100, 0);
    Enemy(1, 10, 50, 0);
    const std::string strike = "主炮开火！";
    std::set<bool> starters;
    // Who opens is random. Seeds are tried until both openers have been seen, 40 at most, and
    // every duel on the way must satisfy the same checks.
    for (uint64_t seed = 1; seed <= 40 && starters.size() < 2; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        auto* dlg = Open<EncounterDlg>(EArgs{EStep::FightStep, 1});
        FightEncounterContent* fight = Fight(dlg);
        ASSERT_NE(fight, nullptr);
        EXPECT_EQ(TextAt(fight->transform(), "SelfBlood/Text"), "100/100");
        EXPECT_EQ(TextAt(fight->transform(), "OtherBlood/Text"), "50/50");
        int strikes = 0;
        double thirdStrikeAt = -1;
        // The text present before the first frame is the baseline, so it is not taken for a
        // strike.
        std::string said = Talk(fight, true);
        bool started = false;
        // The 600 s limit is on the game clock, not on this one duel; it keeps a duel that never
        // ends from hanging the test.
        while (!ResultShown(dlg) && engine::Time::timeAsDouble() < 600) {
            Frame();
            // The first bubble to appear belongs to the opener. It is recorded once per duel, as
            // true for the player, since later bubbles come from both sides.
            if (!started && (Shown(fight, "SelfTalk") || Shown(fight, "OtherTalk"))) {
                started = true;
                starters.insert(Shown(fight, "SelfTalk"));
            }
            // A strike is counted when the text changes to the strike line, not on each frame that
            // shows it. This needs another line in between two strikes, or the second would be
            // missed.
            if (const std::string now = Talk(fight, true); now != said) {
                said = now;
                if (now == strike && ++strikes == 3) thirdStrikeAt = engine::Time::timeAsDouble();
            }
        }
        ResultEncounterContent* result = ResultShown(dlg);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->isSuccess);
        EXPECT_EQ(strikes, 3);
        // Measured from the frame in which the third strike's line appeared, hence the small
        // tolerance.
        EXPECT_NEAR(engine::Time::timeAsDouble() - thirdStrikeAt, 3.0, 0.05);
        EXPECT_EQ(fight->otherBlood, 0);
        EXPECT_GE(fight->selfBlood, 70);
        EXPECT_EQ(TextAt(result->transform(), "TipText"), "获得奖励: 探索收益+30%");
        // The dialog is hidden and given 0.5 s, longer than its 0.4 s closing, so that the next
        // seed starts from a fresh opening.
        ui->HideLayer<EncounterDlg>();
        Run(0.5);
    }
    EXPECT_EQ(starters.size(), 2u) << "both sides should have opened a duel";
    // Reaching the result page does not complete the encounter, and neither does hiding the dialog
    // from outside.
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(engine::Log::Contains("DoStatisticsEvent:Star__Battle_Time_Avg,"));
}

// Luck 100 makes the critical hit and later the shield certain, and luck 0 rules them out, so no
// seed is needed.
TEST_F(EncounterDlgTest, ACritical22Point5Takes22WithTheBlastAndAShieldOfMinusHalfHalves30) {
    OwnShip(15, 100, 100);
    Enemy(1, 10, 200, 0);
    auto* dlg = Open<EncounterDlg>(EArgs{EStep::FightStep, 1});
    FightEncounterContent* fight = Fight(dlg);
    ASSERT_NE(fight, nullptr);
    // The duel's own routine is stopped so that its strikes cannot change the blood or the bubbles
    // while single shots are fired by hand.
    fight->StopCoroutine(fight->dealFightRoutine);
    engine::Transform* bullet = At(fight, "OtherBlood/StartPoint");

    EXPECT_EQ(fight->SelfAtk(), 22);  // 1.5 x 15 = 22.5: the half goes to the even 22
    EXPECT_EQ(Talk(fight, true), "打中要害了，暴击！");
    fight->EnemyOnAtk(22);
    // At 1.15 s the bullet has arrived and the blast and shake are playing, but the damage is
    // still pending. It is taken by 1.25 s, when the blast is gone: 200 - 22 = 178.
    Run(1.15);
    EXPECT_EQ(fight->otherBlood, 200);
    EXPECT_TRUE(Shown(fight, "Boom"));
    EXPECT_EQ(State(dlg->transform()), "DlgShake");
    EXPECT_EQ(State(At(fight, "Boom")), "Boom");
    EXPECT_EQ(State(bullet), "idle");
    Run(0.1);
    EXPECT_EQ(fight->otherBlood, 178);
    EXPECT_EQ(TextAt(fight->transform(), "OtherBlood/Text"), "178/200");
    EXPECT_EQ(TextAt(fight->transform(), "Detail/ContentText"), "敌方: 受到了来自玩家的攻击-22");
    EXPECT_FALSE(Shown(fight, "Boom"));

    // Only the luck changes, from 0 to 100, while the fight stays open; the next shot already
    // meets the shield.
    Enemy(1, 10, 200, 100);
    fight->EnemyOnAtk(30);
    EXPECT_EQ(Talk(fight, false), "这点伤害不算什么！");
    EXPECT_EQ(State(bullet), "sendBullet");
    Run(1.25);
    // The shield takes half of 30 away, so 178 - 15 = 163.
    EXPECT_EQ(fight->otherBlood, 163);
}

// No own ship is given, so the blood of 220 comes from the table row for level 3, and the enemy's
// 180 from row 2. The level must be set before the dialog opens.
TEST_F(EncounterDlgTest, AFightWithoutItsShipTakesTheRowOfTheStationShipsLevel) {
    BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildShip, 0)->level = 3;
    auto* dlg = Open<EncounterDlg>(EArgs{EStep::FightStep, 2});
    FightEncounterContent* fight = Fight(dlg);
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->selfBlood, 220);
    EXPECT_EQ(TextAt(fight->transform(), "SelfBlood/Text"), "220/220");
    EXPECT_EQ(TextAt(fight->transform(), "OtherBlood/Text"), "180/180");

    // One the template sets wins.
    ShipConfigData own;
    own.blood = 64.5f;
    own.ce = 5;
    // Set on the page of the open dialog and shown again, so the same page object starts a new
    // fight with this config. The blood keeps its exact 64.5; only the label is rounded.
    fight->selfShipConfig = own;
    ui->ShowLayer<EncounterDlg>(EArgs{EStep::FightStep, 2});
    EXPECT_EQ(fight->selfBlood, 64.5f);
    EXPECT_EQ(TextAt(fight->transform(), "SelfBlood/Text"), "64/64");  // halves to even
}

// The check on completions is made twice, once after the time-out and once after the tip is
// dismissed, since either could raise the event a second time.
TEST_F(EncounterDlgTest, TheChoiceRunsTenSecondsAndAMissEndsTheEncounterOnce) {
    auto* dlg = Open<EncounterDlg>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(Shown(dlg, "Bg/SelectContent"));
    EXPECT_EQ(dlg->bgRect->sizeDelta(), glm::vec2(632, 810));
    EXPECT_EQ(dlg->bgRect->anchoredPosition(), glm::vec2(7.45f, 33.6f));
    EXPECT_EQ(SpriteAt(dlg, "Bg"), "UIImg/Galaxy/jiyu_dakuang");
    Frame();
    EXPECT_EQ(TextAt(dlg->transform(), "Bg/SelectContent/TimeText"), "剩余思考时间：10S");
    Run(3);
    EXPECT_EQ(TextAt(dlg->transform(), "Bg/SelectContent/TimeText"), "剩余思考时间：7S");
    Run(7.5);  // the time-out at 10 s, then the 0.4 s closing
    EXPECT_FALSE(ui->IsShowLayer<EncounterDlg>());
    ASSERT_TRUE(FramesUntil([this] { return !Tip().empty(); }));
    EXPECT_EQ(Tip(), "响应超时,舰长为了顾全大局自己做出了选择,头也不回的直接撤离了现场!");
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(Sent("倒计时结束未操作"), 1u);
    PressTipButton();
    Run(1);
    EXPECT_EQ(completions, std::vector<bool>{false});  // the tip's button raises nothing more
}

TEST_F(EncounterDlgTest, FightingOpensTheFightPageInTheOpenDialogAndFleeingEndsItAtOnce) {
    // Enemies too weak to end the fight meanwhile.
    for (const auto& row : ConfigManager::Instance().GetDatabase<EnemyShipConfigDatabase>()->GetAllDataList()) {
        // Every row is weakened because the dialog is opened without naming an enemy.
        row->ce = 1;
        row->luck = 0;
    }
    auto* dlg = Open<EncounterDlg>();
    Frame();
    Press(dlg->transform(), "Bg/SelectContent/ConfirmBtn");
    EXPECT_TRUE(Shown(dlg, "Bg/FightContent"));
    EXPECT_FALSE(Shown(dlg, "Bg/SelectContent"));
    // Two of each after one opening and one change of page, although the dialog itself is shown
    // only once, as the count over the shown layers below confirms.
    EXPECT_EQ(Sent("触发“战斗奇遇事件”"), 2u);
    EXPECT_EQ(Sent("弹出“战斗奇遇事件”界面"), 2u);
    EXPECT_EQ(Sent("点击“战斗奇遇事件”界面战斗"), 1u);
    EXPECT_EQ(Sent("弹出战斗页面"), 1u);
    EXPECT_TRUE(engine::Log::Contains("DoStatisticsEvent:Star_Battle,1"));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::type_index(typeid(EncounterDlg))), 1);
    Run(12);  // the choice's countdown went with its page
    EXPECT_TRUE(ui->IsShowLayer<EncounterDlg>());
    EXPECT_TRUE(completions.empty());

    Press(dlg->transform(), "Bg/FightContent/BtnGroup/FleeBtn");
    // The outcome is there right after the press, before any frame runs; the closing follows
    // later.
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(Sent("点击战斗页面立即撤离"), 1u);
    // Long enough for a duel still running to reach a result, which would add a second completion
    // or a won or lost message.
    Run(30);
    EXPECT_FALSE(ui->IsShowLayer<EncounterDlg>());
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(Sent("战斗胜利") + Sent("战斗失败"), 0u);
}

TEST_F(EncounterDlgTest, TheResultShowsTheOutcomeAndItsButtonEndsTheEncounter) {
    struct Case {
        std::any arg;
        bool won;
        const char* tip;
        const char* picture;
        std::vector<const char*> opened;
        const char* closed;
        const char* star;
    };
    // An empty argument counts as a win; only an explicit false gives the loss.
    const Case cases[] = {
        {{}, true, "获得奖励: 探索收益+30%", "UIImg/Galaxy/tu_zaoyu_shengli", {"弹出战斗胜利界面", "战斗胜利"},
         "点击好的关闭战斗胜利界面", "Star__Battle_Complete,1"},
        {false, false, "获得奖励：无", "UIImg/Galaxy/tu_zaoyu_shibai", {"战斗失败", "弹出战斗失败界面"},
         "点击好的关闭战斗失败界面", "Star__Battle_Fail,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        // Cleared for each case so that the win's log lines and completion cannot satisfy the
        // checks of the loss.
        engine::Log::ClearLines();
        completions.clear();
        auto* dlg = Open<EncounterDlg>(EArgs{EStep::ResultStep, c.arg});
        EXPECT_EQ(dlg->bgRect->sizeDelta(), glm::vec2(632, 663));
        EXPECT_EQ(SpriteAt(dlg, "Bg"), "UIImg/Galaxy/chakan_kuang");
        EXPECT_EQ(TextAt(dlg->transform(), "Bg/ResultContent/TipText"), c.tip);
        EXPECT_EQ(SpriteAt(dlg, "Bg/ResultContent/Back"), c.picture);
        for (const char* text : c.opened) EXPECT_EQ(Sent(text), 1u) << text;
        EXPECT_TRUE(engine::Log::Contains(std::string("DoStatisticsEvent:") + c.star));
        // The colour bar is looked at after a second, and only a win has it.
        Run(1);
        EXPECT_EQ(Shown(dlg, "Bg/ResultContent/ColorBar"), c.won);
        Press(dlg->transform(), "Bg/ResultContent/ConfirmBtn");
        EXPECT_EQ(completions, std::vector<bool>{c.won});
        EXPECT_EQ(Sent(c.closed), 1u);
        Run(0.5);
        EXPECT_FALSE(ui->IsShowLayer<EncounterDlg>());
    }
}

// The cases run in order on one row and build on each other: status 0 hides the arrow but leaves
// it turned at 180 from the -1 before, and 7 then finds that state unchanged.
TEST_F(EncounterDlgTest, APropertyRowColoursItsValueAndTurnsItsArrowByStatus) {
    auto* dlg = Open<EncounterDlg>();
    ASSERT_NE(dlg, nullptr);
    auto* row = At(dlg, "Bg/SelectContent/Self/Ce")->gameObject()->GetComponent<PropertyContainer>();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->propertyText && row->tip);
    const engine::Color green{53 / 255.0f, 249 / 255.0f, 90 / 255.0f, 1}, red{252 / 255.0f, 114 / 255.0f, 144 / 255.0f, 1};
    const struct {
        int32_t status;
        engine::Color colour;
        bool arrow;
        float turn;
    } cases[] = {{1, green, true, 0}, {-1, red, true, 180}, {0, engine::Color::white(), false, 180},
                 // Any other status keeps the colour and the arrow as they were.
                 {7, engine::Color::white(), false, 180}};
    for (const auto& c : cases) {
        row->SetValue("v" + std::to_string(c.status), c.status);
        EXPECT_EQ(row->propertyText->text(), "v" + std::to_string(c.status));
        EXPECT_EQ(row->propertyText->fontSize(), 21);
        EXPECT_EQ(row->propertyText->color(), c.colour) << c.status;
        EXPECT_EQ(row->tip->gameObject()->activeSelf(), c.arrow) << c.status;
        // Adding 360 before the remainder brings a turn reported as -180 to the expected 180.
        EXPECT_NEAR(std::fmod(row->tip->transform()->localEulerAngles().z + 360, 360), c.turn, 0.01) << c.status;
        if (c.arrow) {
            EXPECT_EQ(row->tip->color(), c.colour) << c.status;
        }
    }
}

// Each figure is compared with the other ship's: attack 20 beats 10, blood 100 loses to 150, and
// the equal luck of 5 shows no arrow on either side.
TEST_F(EncounterDlgTest, TheChoiceSetsBothShipsFiguresSideBySideTheBetterMarked) {
    OwnShip(20, 100, 5);
    Enemy(1, 10, 150, 5);
    auto* dlg = Open<EncounterDlg>(EArgs{EStep::SelectStep, 1});
    ASSERT_NE(dlg, nullptr);
    auto* page = dynamic_cast<SelectEncounterContent*>(dlg->showContent.get());
    ASSERT_NE(page, nullptr);
    const struct {
        engine::Ref<PropertyContainer> row;
        const char* text;
        bool arrow;
    } rows[] = {{page->selfCeContainer, "20", true},    {page->otherCeContainer, "10", true},
                {page->selfBloodContainer, "100", true}, {page->otherBloodContainer, "150", true},
                {page->selfLuckContainer, "5", false},   {page->otherLuckContainer, "5", false}};
    for (const auto& r : rows) {
        ASSERT_TRUE(r.row) << r.text;
        EXPECT_EQ(r.row->propertyText->text(), r.text);
        EXPECT_EQ(r.row->tip->gameObject()->activeSelf(), r.arrow) << r.text;
    }
    // The better attack points up, the worse hit points down.
    EXPECT_NEAR(page->selfCeContainer->tip->transform()->localEulerAngles().z, 0, 0.01);
    EXPECT_NEAR(std::fmod(page->selfBloodContainer->tip->transform()->localEulerAngles().z + 360, 360), 180, 0.01);
    EXPECT_NEAR(std::fmod(page->otherCeContainer->tip->transform()->localEulerAngles().z + 360, 360), 180, 0.01);
}

// The scale is sampled at 0.98 s, 1.15 s and 1.35 s: still full, partly shrunk, and gone.
TEST_F(EncounterDlgTest, HidingATalkBubbleWaitsASecondThenShrinksItInAThird) {
    for (const auto& row : ConfigManager::Instance().GetDatabase<EnemyShipConfigDatabase>()->GetAllDataList())
        row->ce = 1;
    auto* dlg = Open<EncounterDlg>(EArgs{EStep::FightStep, 1});
    FightEncounterContent* fight = Fight(dlg);
    ASSERT_NE(fight, nullptr);
    // Without this the running duel could talk through the same bubble and disturb its scale.
    fight->StopCoroutine(fight->dealFightRoutine);
    engine::Animator* bubble = fight->selfTalkAni.get();
    ASSERT_NE(bubble, nullptr);
    fight->TalkAni(bubble, "你好");
    fight->StartCoroutine(fight->HideTalkAni(bubble));
    Run(0.98);
    EXPECT_EQ(bubble->transform()->localScale(), glm::vec3(1));
    Run(0.17);
    const float half = bubble->transform()->localScale().x;
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 1);
    Run(0.2);
    EXPECT_EQ(bubble->transform()->localScale(), glm::vec3(0));
}

// Both components are created by class name from the template text, and the object is still active
// after two frames of updates.
TEST_F(EncounterDlgTest, ARiskMonsterFromATemplateIsAPlainMarker) {
    auto prefab = engine::Prefab::Parse(
        R"({"root": {"name": "Monster", "components": [{"class": "RiskMonster"}, {"class": "MonsterProprety"}]}})", "test");
    ASSERT_TRUE(prefab);
    engine::GameObject* go = engine::Instantiate(*prefab);
    EXPECT_NE(go->GetComponent<RiskMonster>(), nullptr);
    Frames(2);
    EXPECT_TRUE(go->activeSelf());
}

}  // namespace
}  // namespace exploration_test
