// The mine area: points, the airship's trips and their credit, the raid roll
// and countdown, the raider and its small raiders, and leaving for a level.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/UserData.h"
#include "engine/ui/Graphic.h"
#include "game/exhibition/ExhibitionRecords.h"
#include "game/exhibition/ShowCollectTip.h"
#include "game/exhibition/SideTips.h"
#include "game/exhibition/VesionControl.h"
#include "tests/game/exhibition/MineFixture.h"

using namespace game;
using exhibition_test::MineTest;

namespace {

// Compares the whole line, so a message with more text around it does not count as logged.
bool Logged(const std::string& text) {
    for (const auto& line : engine::Log::Lines())
        if (line.text == text) return true;
    return false;
}
int32_t CountLogged(const std::string& text) {
    int32_t n = 0;
    // The comparison is evaluated first and adds 1 or 0.
    for (const auto& line : engine::Log::Lines()) n += line.text == text;
    return n;
}

TEST_F(MineTest, ALockedAreaOpensWithTheCollectorsFirstLevel) {
    Open(0);
    engine::Transform* mine = engine::GameObject::Find("Mine")->transform();
    EXPECT_FALSE(mine->GetChild(0)->gameObject()->activeSelf());
    // Well past the second after which an open area gets its airship, so a missing ship here means
    // that the area is locked.
    Run(3);
    EXPECT_FALSE(Ship());
    EXPECT_TRUE(Mgr()->mineralPoints.empty());
    EXPECT_EQ(Mgr()->OfflineProdect(), 0);

    Entry(ArchitectureType::MetalDivertor, 20)->level = 1;
    // Builds the six points within the call; the checks below run without a frame in between.
    Mgr()->UnLockMinerArea();
    ASSERT_EQ(Mgr()->mineralPoints.size(), 6u);
    for (const auto& p : Mgr()->mineralPoints) {
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_EQ(p->GetState(), EMineralPointState::Free);
        // Technology level 5 places the first three minerals only.
        EXPECT_LE(p->mData->unlockLv, 5);
    }
    // Point i grows in i seconds after the set-up.
    EXPECT_EQ(Mgr()->mineralPoints[2]->transform()->localScale(), glm::vec3(0));
    // 0.9 s and then 0.2 s more bracket the airship's creation, one second after the area opens.
    Run(0.9f);
    EXPECT_FALSE(Ship());
    Run(0.2f);
    ASSERT_TRUE(Ship());
    // The rate is the collectorProduction that Open set; while the area was locked it read 0.
    EXPECT_EQ(Mgr()->OfflineProdect(), 10);
    // That makes 3.6 s since the area opened. Point 2 starts to grow after 2 s, so it has had 1.6
    // s to reach full size.
    Run(2.5f);
    EXPECT_EQ(Mgr()->mineralPoints[2]->transform()->localScale(), glm::vec3(1));
}

TEST_F(MineTest, ATripMinesForTheRowsTimeCreditsTheLoadAndStartsAgainTwoSecondsLater) {
    Open(1);
    Run(1.1f);
    ASSERT_TRUE(Ship());
    // 5 s before take-off, 1 s of take-off.
    Run(5.5f);
    // About 6.6 s have passed since the set-up. The ship came at about 1 s, waited 5 s and is
    // still within its second of take-off, so it is not flying yet.
    EXPECT_FALSE(Ship()->mIsMove);
    MineralPoint* mined = UntilMining();
    ASSERT_TRUE(mined);
    // The condition is polled once a frame and the comma counts the polls, so frames * kStep is
    // the mining time. Ten seconds are 500 frames of 0.02 s, and the check allows two frames
    // either way.
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { return ++frames, mined->GetState() == EMineralPointState::Recovered; }, 12));
    // The first airship row mines for 10 s.
    EXPECT_NEAR(frames * kStep, 10.0f, 2 * kStep);
    // The end of mining pays nothing yet; the load is credited once the airship is back.
    EXPECT_EQ(Material(), 0);
    ASSERT_TRUE(RunUntil([] { return Material() > 0; }, 10));
    // 10 s times 10 a minute.
    EXPECT_EQ(Material(), 100);
    EXPECT_TRUE(Logged("没有出现外星人,采集成功"));
    EXPECT_TRUE(Ship()->mIsPass);
    // 1.9 s and then 0.2 s more bracket the two seconds between the credit and the next flight.
    Run(1.9f);
    EXPECT_FALSE(Ship()->mIsMove);
    Run(0.2f);
    EXPECT_TRUE(Ship()->mIsMove);
    EXPECT_TRUE(Logged("收集完成-开始飞行"));
    // The mined point grows back 30 s after mining ended.
    ASSERT_TRUE(RunUntil([&] { return mined->GetState() == EMineralPointState::Free; }, 40));
}

TEST_F(MineTest, AFullStockParksTheAirship) {
    // Nothing in the game adds to the stock; a stock at the collector's
    // limit (200 at level 1) still stops the trips.
    CollectionData* data = CollectionData::Instance();
    // A change that would take the stock below zero is refused and leaves it as it was.
    EXPECT_FALSE(data->ChangeMineralNum(1, -1));
    EXPECT_EQ(data->mineralList.at(1), 0);
    EXPECT_TRUE(data->ChangeMineralNum(1, 200));
    Open(1);
    // Creation, wait and take-off add up to about 7 s, so without the full stock the airship would
    // be under way by now.
    Run(7.5f);
    ASSERT_TRUE(Ship());
    EXPECT_TRUE(Logged("当前材料已满"));
    EXPECT_FALSE(Ship()->mIsMove);
    Run(20);
    EXPECT_FALSE(Mgr()->IsRecovering());
    EXPECT_EQ(Material(), 0);
}

TEST_F(MineTest, TheTripCreditFollowsWhatTheRaiderAchieved) {
    Open(1);
    // The row is shared with the manager: what the test writes into it is what CollectionComplete
    // reads. The 10 set here is the coin reward that the "shot down" case expects.
    auto row = Mgr()->mNowAlienCfg();
    ASSERT_TRUE(row);
    row->expendGoods = {GoodsInfo{0, 0, 10}};
    struct Case {
        const char* what;
        bool showAlien, lootSuc;
        float loss;
        int32_t material, coin;
        const char* log;
    };
    // The loss counts only if the raider both showed up and finished looting: at 40 the load of
    // 100 pays 60, at 100 it pays nothing. The reward needs a raider that showed up and did not
    // finish. With lootSuc alone the trip counts as one without a raid.
    const Case cases[] = {
        {"no raid", false, false, 30, 100, 0, "没有出现外星人,采集成功"},
        {"shot down", true, false, 30, 100, 10, "出现外星人，打死外星人 ，采集成功"},
        {"looted, loss 40", true, true, 40, 60, 0, "出现外星人，没有打死外星人 ，采集失败"},
        {"looted, loss 100", true, true, 100, 0, 0, "出现外星人，没有打死外星人 ，采集失败"},
        {"loot settled by the trip before", false, true, 30, 100, 0, "没有出现外星人,采集成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first and the last case expect the same message, so without the clearing the last
        // one would find the line of the first.
        engine::Log::ClearLines();
        row->loss = c.loss;
        Mgr()->isShowAlien = c.showAlien;
        Mgr()->isLootSuc = c.lootSuc;
        // The cases share one account, so each is measured by the difference it makes.
        const int32_t material = Material(), coin = UserData::Instance()->coin;
        Mgr()->CollectionComplete(nullptr);
        EXPECT_EQ(Material() - material, c.material);
        EXPECT_EQ(UserData::Instance()->coin - coin, c.coin);
        // Both flags are used up by the trip that settles them, whatever their values were, so
        // that one raid does not affect two trips.
        EXPECT_FALSE(Mgr()->isShowAlien);
        EXPECT_FALSE(Mgr()->isLootSuc);
        EXPECT_TRUE(Logged(c.log));
    }
}

TEST_F(MineTest, AWeightedPickTakesIndexZeroBelowItsWeight) {
    struct Case {
        float weight, draw;
        int32_t index;
    };
    // Draws run from 0 to the total, both ends included.
    const Case cases[] = {{0, 0, 1}, {0, 50, 1}, {0, 100, 1}, {100, 0, 0}, {100, 99.99f, 0}, {100, 100, 1},
                          {25, 24.9f, 0}, {25, 25, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << ", draw " << c.draw);
        // The -1 values cannot come from a proper call, so they show up below if no draw was asked
        // for. The lambda records the range it is given before it returns the draw.
        float lo = -1, hi = -1;
        EXPECT_EQ(CollectionMgr::GetRandomWeightedIndex({c.weight, 100 - c.weight},
                                                        [&](float a, float b) { return lo = a, hi = b, c.draw; }),
                  c.index);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 100);
    }
    // One weight needs no draw; the last index takes what the others leave.
    EXPECT_EQ(CollectionMgr::GetRandomWeightedIndex({5}, [](float, float) -> float { throw 0; }), 0);
    // The draw is the total, 100. It is not below 10, nor below 10 + 20, so the last index takes
    // it.
    EXPECT_EQ(CollectionMgr::GetRandomWeightedIndex({10, 20, 70}, [](float, float hi) { return hi; }), 2);

    Open(1);
    auto row = Mgr()->mNowAlienCfg();
    // The weight is the chance in percent that a raid comes. The many rolls are there because a
    // single one could turn out right by luck at a weight in between.
    row->weight = 0;
    for (int i = 0; i < 300; ++i) ASSERT_FALSE(Mgr()->CanShowAlien());
    row->weight = 100;
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(Mgr()->CanShowAlien());
}

TEST_F(MineTest, TheRaidRowFollowsTheTechnologyLevel) {
    Open(1);
    // The rows are for levels 5 to 10, ids 1 to 6.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {4, 1}, {5, 1}, {7, 3}, {10, 6}, {14, 6}};
    for (auto [level, id] : cases) {
        UserData::Instance()->technologyLevel = level;
        ASSERT_TRUE(Mgr()->mNowAlienCfg());
        EXPECT_EQ(Mgr()->mNowAlienCfg()->id, id) << "level " << level;
    }
    // A gap in the levels: the row before the first one above.
    Mgr()->alienEneryCfgs->GetAllDataList()[2]->level = 9;
    // The rows' levels now read 5, 6, 9, 8, 9, 10. For level 7 the first row above is id 3, now at
    // 9, so the choice falls on id 2 just before it.
    UserData::Instance()->technologyLevel = 7;
    EXPECT_EQ(Mgr()->mNowAlienCfg()->id, 2);
}

TEST_F(MineTest, TheCountdownRunsOnlyWithATurretBuiltAndArmsARaidAfterSixtySeconds) {
    // A locked area: no airship mines, so an armed raid stays armed.
    guns.built = false;
    Open(0);
    Mgr()->RefrishAttackTime();
    EXPECT_FALSE(Mgr()->isDownTime);
    // Longer than the 60 s of a countdown, so one that had started unnoticed would have armed a
    // raid.
    Run(65);
    EXPECT_FALSE(Mgr()->IsAttackTime);

    guns.built = true;
    // Full weight makes the roll at the end of the countdown succeed.
    Mgr()->mNowAlienCfg()->weight = 100;
    Mgr()->RefrishAttackTime();
    EXPECT_TRUE(Mgr()->isDownTime);
    // 59.9 s and then 0.2 s more bracket the end of the 60 s.
    Run(59.9f);
    EXPECT_FALSE(Mgr()->IsAttackTime);
    Run(0.2f);
    EXPECT_TRUE(Mgr()->IsAttackTime);
    // A roll that succeeds ends the countdown; one that fails starts it again, as the second half
    // of the test shows.
    EXPECT_FALSE(Mgr()->isDownTime);
    EXPECT_TRUE(Logged("随机数可以出现"));

    // Weight 0: every roll fails and the countdown starts again.
    Mgr()->IsAttackTime = false;
    Mgr()->mNowAlienCfg()->weight = 0;
    Mgr()->StartUpdateTime();
    // Covers the rolls at 60 s and 120 s but not the one due at 180 s, hence exactly two messages
    // below. The first half adds none, since its roll succeeded.
    Run(125);
    EXPECT_FALSE(Mgr()->IsAttackTime);
    EXPECT_TRUE(Mgr()->isDownTime);
    EXPECT_EQ(CountLogged("随机数不可以出现"), 2);
}

TEST_F(MineTest, AnArmedRaidWaitsForMiningAndTheRaiderDiesOnTheFourthHit) {
    guns.built = false;  // no countdown of its own: the raid is armed by hand
    Open(1);
    Mgr()->NewGuideShowAlien();
    // The airship has not taken off by then, so no point is being mined and the raid stays armed.
    Run(5);
    EXPECT_FALSE(Raider());
    EXPECT_TRUE(Mgr()->IsAttackTime);
    MineralPoint* mined = UntilMining();
    ASSERT_TRUE(mined);
    // The frame after mining starts uses up the armed flag; the raider itself follows about 1.5 s
    // later, which the 1.4 s and 0.2 s below bracket.
    Frame(kStep);
    EXPECT_FALSE(Mgr()->IsAttackTime);
    Run(1.4f);
    EXPECT_FALSE(Raider());
    Run(0.2f);
    EXPECT_TRUE(Logged("当前展示界面空"));
    EneryAttack* raider = Raider();
    ASSERT_TRUE(raider);
    EXPECT_TRUE(raider->gameObject()->CompareTag("AlienEnery"));
    EXPECT_EQ(raider->totalHp, 40);
    // Bullets do nothing to a raider on its way in.
    raider->BeHurt(10);
    EXPECT_EQ(raider->totalHp, 40);
    // mIsCollection turns true once the raider is at the mined point and loots. From then on
    // bullets count, and the turrets are told to fire.
    ASSERT_TRUE(RunUntil([&] { return raider->mIsCollection; }, 5));
    EXPECT_EQ(raider->mTargetPoint.get(), mined);
    EXPECT_TRUE(Mgr()->isShowAlien);
    EXPECT_EQ(guns.started, 1);
    // Six small raiders at most, one per Free point: the mined one is not.
    Run(3);
    // Six points less the mined one leave five.
    EXPECT_EQ(Mgr()->mListLittleMonster.size(), 5u);

    // Three hits of 10 bring 40 down to 10, and the raider goes on looting; the fourth ends it and
    // stops the turrets.
    for (int i = 1; i < 4; ++i) raider->BeHurt(10);
    EXPECT_TRUE(raider->mIsCollection);
    EXPECT_EQ(raider->totalHp, 10);
    raider->BeHurt(10);
    EXPECT_FALSE(raider->mIsCollection);
    EXPECT_EQ(guns.stopped, 1);
    // A hit on a dead raider changes nothing, and its hit points do not go below zero.
    raider->BeHurt(10);
    EXPECT_EQ(raider->totalHp, 0);
    // The body stays for two seconds, and the countdown to the next raid begins only when it is
    // gone. That start does not depend on guns.built, which is false here.
    Run(1.9f);
    EXPECT_TRUE(Raider());
    EXPECT_FALSE(Mgr()->isDownTime);
    Run(0.2f);
    EXPECT_FALSE(Raider());
    EXPECT_TRUE(Mgr()->isDownTime);
    // The small raiders walk home in 2 s and go.
    Run(2.2f);
    EXPECT_TRUE(Mgr()->mListLittleMonster.empty());
    EXPECT_EQ(Named("LittleMonster"), 0);
    // Shot down: the trip pays in full and the raid row's reward.
    const int32_t coin = UserData::Instance()->coin;
    ASSERT_TRUE(RunUntil([] { return Material() > 0; }, 20));
    // The shipped row's reward is 10 of the material, so the coins stay as they are, unlike in the
    // test that puts coins into the row.
    EXPECT_EQ(Material(), 100 + 10);
    EXPECT_EQ(UserData::Instance()->coin, coin);
    EXPECT_FALSE(Mgr()->isShowAlien);
}

TEST_F(MineTest, ARaiderThatFinishesLootingFliesHomeAndTheRaidEndsThere) {
    guns.built = false;
    Open(1);
    Mgr()->NewGuideShowAlien();
    ASSERT_TRUE(UntilMining());
    ASSERT_TRUE(RunUntil([] { return Raider() && Raider()->mIsCollection; }, 6));
    EneryAttack* raider = Raider();
    // The airship comes home while the raider still loots: that trip pays
    // as if the raider was driven off.
    ASSERT_TRUE(RunUntil([] { return Material() > 0; }, 20));
    // isShowAlien is set and isLootSuc is not yet, so the trip pays the load of 100 and the reward
    // of 10. Settling clears isShowAlien although the raider is still there.
    EXPECT_EQ(Material(), 110);
    EXPECT_TRUE(raider->mIsCollection);
    // 15 s of looting.
    ASSERT_TRUE(RunUntil([&] { return !raider->mIsCollection; }, 15));
    // Set when the looting runs its full time; a raider that is shot down does not set it.
    EXPECT_TRUE(Mgr()->isLootSuc);
    EXPECT_EQ(guns.stopped, 1);
    EXPECT_FALSE(raider->mIsMove);
    // The raider rests for about a second before it flies off.
    Run(1.1f);
    EXPECT_TRUE(raider->mIsMove);
    // The raid lasts until the raider has left, so the countdown has to wait for the flight home
    // as well.
    EXPECT_FALSE(Mgr()->isDownTime);
    ASSERT_TRUE(RunUntil([] { return !Raider(); }, 10));
    EXPECT_TRUE(Mgr()->isDownTime);
    Run(2.2f);
    EXPECT_TRUE(Mgr()->mListLittleMonster.empty());
    // The next trip finds only the finished loot: it pays in full and clears it.
    ASSERT_TRUE(RunUntil([] { return Material() > 110; }, 40));
    // 110 from before plus a full load of 100. The loot costs nothing because the earlier trip has
    // already cleared isShowAlien.
    EXPECT_EQ(Material(), 210);
    EXPECT_FALSE(Mgr()->isLootSuc);
}

TEST_F(MineTest, TheAirshipAndTheRaiderWaitForAPointTheyCanUse) {
    Open(1);
    Run(1.1f);
    ASSERT_TRUE(Ship());
    // Every point mined a moment ago: the trip waits until one grows back.
    for (const auto& p : Mgr()->mineralPoints) p->Refresh();
    // Leaves point 4 with 10 s of the 30 s it takes to grow back. It is the first to be free
    // again, so the airship's choice below is certain.
    Mgr()->mineralPoints[4]->curTime = 20;
    ASSERT_TRUE(RunUntil([] { return Ship()->IsWaitingForPoint(); }, 8));
    EXPECT_FALSE(Ship()->mIsMove);
    ASSERT_TRUE(RunUntil([] { return !Ship()->IsWaitingForPoint(); }, 12));
    EXPECT_TRUE(Ship()->mIsMove);
    EXPECT_EQ(Ship()->mTargetPoint.get(), Mgr()->mineralPoints[4].get());

    // A raider sent with no point being mined stays at its hole.
    ASSERT_TRUE(UntilMining());
    // Waits for the mining to end, so that the raider is sent while there is no point for it to
    // attack.
    ASSERT_TRUE(RunUntil([] { return Mgr()->FindCollectingPoint() == nullptr; }, 12));
    Mgr()->ShowAlien();
    Run(1.6f);
    ASSERT_TRUE(Raider());
    EXPECT_TRUE(Raider()->IsWaitingForPoint());
    // At scale zero the raider cannot be seen while it waits at its hole.
    EXPECT_EQ(Raider()->transform()->localScale(), glm::vec3(0));
    // Allows for the flight home, the two seconds of rest and the flight to the next point, whose
    // mining gives the raider its target.
    ASSERT_TRUE(RunUntil([] { return !Raider()->IsWaitingForPoint(); }, 25));
    EXPECT_TRUE(Mgr()->FindCollectingPoint());
    EXPECT_EQ(Raider()->mTargetPoint.get(), Mgr()->FindCollectingPoint());
}

TEST_F(MineTest, TheRaidTipAnnouncesTheRaidAndATapHidesIt) {
    engine::GameObject* group = Node(ui->transform(), "LeftBottom");
    auto* tip = Add<AlienShowTip>(group->transform(), "AlienShowTip");
    Add<engine::Text>(tip->transform(), "Text");
    Add<ShowCollectTip>(group->transform(), "ShowCollectTip");
    tip->Init();
    // Put last on purpose: Refresh has to bring the tip to the front of its siblings, and the
    // check on child 0 would prove nothing if it were there already.
    tip->transform()->SetAsLastSibling();
    engine::GameObject* target = engine::GameObject::Create("MaterialWorkMan");
    tip->Refresh(target->transform());
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    EXPECT_EQ(group->transform()->GetChild(0), tip->transform());
    EXPECT_EQ(TextAt(tip->transform(), "Text"), "外星生物来袭");
    EXPECT_EQ(tip->mtarget.get(), target->transform());
    tip->OnClick();
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    // Shown again because HideObj is a second way to hide the tip, apart from the tap.
    tip->Refresh(target->transform());
    tip->HideObj();
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

// One point in the course of the area at which it gets cleared. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores. A plain function
// pointer takes only lambdas without captures, so these reach the area through MineTest's static
// members.
struct Moment {
    const char* name;
    void (*reach)();
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }
// The times fall inside the waits they are named after. The ship appears after 1 s, so 0.5 s is
// before it, and it takes off from about 6 s to 7 s, so 6.5 s is in the middle.
const Moment kMoments[] = {
    {"WaitingToCreateTheAirship", [] { MineTest::Run(0.5f); }},
    {"TakingOff", [] { MineTest::Run(6.5f); }},
    {"WaitingForTheNextTrip", [] { ASSERT_TRUE(MineTest::RunUntil([] { return MineTest::Material() > 0; }, 40)); }},
    {"WaitingToSendTheRaider",
     [] {
         MineTest::Mgr()->NewGuideShowAlien();
         ASSERT_TRUE(MineTest::UntilMining());
         // Inside the 1.5 s between the start of the mining and the raider's appearance.
         MineTest::Run(0.5f);
     }},
    {"RaiderDyingSmallRaidersWalking",
     [] {
         MineTest::Mgr()->NewGuideShowAlien();
         ASSERT_TRUE(MineTest::UntilMining());
         ASSERT_TRUE(MineTest::RunUntil([] { return MineTest::Raider() && MineTest::Raider()->mIsCollection; }, 6));
         // Far more than the raider's 40 hit points, so one hit is enough. Half a second later its
         // body is still there and the small raiders are on their way.
         MineTest::Raider()->BeHurt(1000);
         MineTest::Run(0.5f);
     }},
    {"RaiderAboutToFlyHome",
     [] {
         MineTest::Mgr()->NewGuideShowAlien();
         ASSERT_TRUE(MineTest::UntilMining());
         ASSERT_TRUE(MineTest::RunUntil([] { return MineTest::Raider() && MineTest::Raider()->mIsCollection; }, 6));
         // Ends the looting by hand instead of waiting its 15 s. The 0.5 s that follow fall into
         // the rest before the flight home.
         MineTest::Raider()->CollectionEnd();
         MineTest::Run(0.5f);
     }},
};

class MineClearTest : public MineTest, public testing::WithParamInterface<Moment> {};

TEST_P(MineClearTest, NothingStartedForTheAreaActsAfterItIsCleared) {
    Open(1);
    GetParam().reach();
    // An ASSERT inside reach leaves only the lambda, so the test has to stop itself if the moment
    // was not reached.
    if (HasFatalFailure()) return;
    const int32_t material = Material();
    // Reaching the moment may have logged the very messages that must not appear after the
    // clearing.
    engine::Log::ClearLines();
    Mgr()->Clear();
    // Longer than the 60 s countdown, the 30 s a point takes to grow back and the short delays, so
    // a timer that survived Clear would go off within it.
    Run(70);
    EXPECT_FALSE(Ship());
    EXPECT_FALSE(Raider());
    EXPECT_EQ(Named("MaterialWorkMan"), 0);
    EXPECT_EQ(Named("Pirate"), 0);
    EXPECT_EQ(Named("LittleMonster"), 0);
    EXPECT_TRUE(Mgr()->mListLittleMonster.empty());
    EXPECT_EQ(Material(), material);
    EXPECT_FALSE(Logged("收集完成-开始飞行"));
    EXPECT_FALSE(Logged("随机数可以出现"));
    EXPECT_FALSE(Logged("随机数不可以出现"));
    EXPECT_FALSE(Mgr()->isDownTime);
    // Back in the station, the countdown starts afresh.
    Mgr()->Init();
    // The turrets count as built in this suite, so Init starts the countdown at once.
    EXPECT_TRUE(Mgr()->isDownTime);
}

INSTANTIATE_TEST_SUITE_P(Moments, MineClearTest, testing::ValuesIn(kMoments),
                         [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(MineTest, TheVersionSwitchOffKeepsTheNormalPathAndOnOpensTheAreaAndLeavesTheHoles) {
    EXPECT_FALSE(VesionControl::Instance()->MaterialBagkey);
    // Set before Open, so the area comes up open although the collector is at level 0.
    VesionControl::Instance()->MaterialBagkey = true;
    Open(0);
    EXPECT_TRUE(Mgr()->IsUnLockClooectionArea());
    engine::Transform* mine = engine::GameObject::Find("Mine")->transform();
    EXPECT_TRUE(mine->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(Mgr()->mineralPoints.size(), 6u);
    // The black holes stay as the scene had them.
    engine::Transform* black = engine::GameObject::Find("MineBlack")->transform();
    for (engine::Transform* hole : black->Children()) EXPECT_TRUE(hole->gameObject()->activeSelf());
    // With the switch on, the call leaves the holes alone; the same call hides them further down,
    // once the switch is off.
    Mgr()->ShowHeiDong(false);
    for (engine::Transform* hole : black->Children()) EXPECT_TRUE(hole->gameObject()->activeSelf());

    VesionControl::Instance()->MaterialBagkey = false;
    // The answer is worked out anew on each call: with the switch off, the collector's level 0
    // counts again and the area is locked.
    EXPECT_FALSE(Mgr()->IsUnLockClooectionArea());
    Mgr()->ShowHeiDong(false);
    for (engine::Transform* hole : black->Children()) EXPECT_FALSE(hole->gameObject()->activeSelf());
}
