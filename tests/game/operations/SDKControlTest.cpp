// The host bridge: rewarded ads, purchases, the group join and the spinner.

#include "OpsFixture.h"

#include "engine/core/Settings.h"
#include "engine/ui/Graphic.h"
#include "game/core/TimeManager.h"
#include "game/core/UserData.h"
#include "engine/core/Transform.h"
#include "engine/storage/Preferences.h"
#include "game/guide/GuideManager.h"
#include "game/operations/LoadAdLayer.h"
#include "game/operations/SDKControl.h"

using namespace game;
using ops_test::OpsFixture;
using engine::Json;

namespace {

// Runs SDKControl against the recording host, with rewards that only count. OpsFixture::SetUp
// comes first because it installs the host and starts the resources. The ad unit setting is
// written before SDKControl::Instance() is first asked for here, and a test below expects
// ad_tempId to carry it.
class SDKControlTest : public OpsFixture {
protected:
    SDKControl* sdk = nullptr;
    int32_t delivered1 = 0, delivered2 = 0;
    // Two separate counters let a test tell which of two overlapping requests was rewarded, and
    // how many times.
    Action first{[this] { ++delivered1; }};
    Action second{[this] { ++delivered2; }};

    void SetUp() override {
        OpsFixture::SetUp();
        engine::Settings::Set(SDKControl::kAdUnitSetting, "unit-7");
        sdk = SDKControl::Instance();
        App::Instance();
        GameMgr::Instance();
        Frame();
    }
    bool Spinner() const { return ui->IsShowLayer<LoadAdLayer>(); }
    // The store-all restarts the game manager's count.
    static void MarkStoreAll() { GameMgr::Instance()->delta = 30; }
    // Means something only after MarkStoreAll: without the mark at 30, a count that is still low
    // would already read as a store.
    static bool StoredAll() { return GameMgr::Instance()->delta < 30; }
    void Channel(ChannelEnum c) { App::Instance()->channelEnum = c; }
};

TEST_F(SDKControlTest, WithAdsOffTheRewardRunsAtOnceWithoutTheHost) {
    sdk->ad_mode = false;
    MarkStoreAll();
    sdk->PlayAD(first, SDKControl::ad_tempId);
    EXPECT_EQ(delivered1, 1);
    // The reward is checked before any frame runs, which proves it came inside PlayAD. These
    // frames then give a stray host call or spinner time to show up.
    Frames(3);
    EXPECT_TRUE(host->calls.empty());
    EXPECT_FALSE(Spinner());
    EXPECT_FALSE(StoredAll());
    EXPECT_TRUE(engine::Log::Contains("PlayAD ==> 无广告模式 - 发放奖励 =========="));
}

// The second PlayAD arrives while the first is pending, so it is dropped: the host sees one
// showAd, and the reward runs the first action only.
TEST_F(SDKControlTest, OnlyThePendingAdIsRewardedAndOnlyOnce) {
    ASSERT_TRUE(sdk->ad_mode);
    EXPECT_EQ(SDKControl::ad_tempId, "unit-7");
    EXPECT_EQ(SDKControl::ad_xin_shou_li_bao, "unit-7");
    MarkStoreAll();
    sdk->PlayAD(first, SDKControl::ad_tempId);
    sdk->PlayAD(second, SDKControl::ad_building_speedup);
    // The spinner and the notice come up over some frames, so the test waits for both, at most 30
    // frames.
    ASSERT_TRUE(Until([this] { return Spinner() && Notice() == "广告加载中。。。"; }, 30));
    ASSERT_EQ(host->Count("showAd"), 1u);
    EXPECT_EQ(host->calls[0].className, "com.vorn.qz.AdVesk");
    EXPECT_TRUE(host->calls[0].args.empty());
    EXPECT_TRUE(engine::Log::Contains("PlayAD ==> App.Instance.channelEnum=Pellora, uionId = " + SDKControl::ad_tempId));

    Host("adReward", "");
    EXPECT_EQ(delivered1, 1);
    EXPECT_EQ(delivered2, 0);
    EXPECT_TRUE(StoredAll());
    EXPECT_FALSE(Spinner());
    // The default of 1 differs from the expected 0, so a key that was never written fails the
    // check.
    EXPECT_EQ(engine::Preferences::GetInt("ad_id", 1), 0);

    // A repeated answer finds nothing to deliver.
    Host("adReward", "");
    EXPECT_EQ(delivered1, 1);
    EXPECT_TRUE(engine::Log::Contains("PlayAD ==> 奖励不存在 ======== "));
}

// Both rounds end the request the same way. Only the notice depends on the tutorial: while it is
// unfinished the player is left with no notice about the error.
TEST_F(SDKControlTest, AnAdErrorEndsTheRequestSoALateRewardDeliversNothing) {
    struct Case {
        bool tutorialDone;
        const char* notice;
    };
    for (const Case c : {Case{false, ""}, Case{true, "广告加载失败"}}) {
        GuideManager::Instance()->isAllComplete = c.tutorialDone;
        // The counter is not reset between rounds, so each round compares with its own starting
        // value.
        const int32_t before = delivered1;
        sdk->PlayAD(first, SDKControl::ad_tempId);
        Host("adVideoError", "广告加载失败");
        Frames(2);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_FALSE(sdk->ad_status);
        EXPECT_FALSE(Spinner());
        Host("adReward", "");
        EXPECT_EQ(delivered1, before);
    }
    // The next request is accepted.
    sdk->PlayAD(second, SDKControl::ad_tempId);
    Host("adReward", "");
    EXPECT_EQ(delivered2, 1);
}

// With fail set, CallStatic records the call and then throws. SDKControl has to absorb that and
// clear its pending state, or every later request would be refused as a duplicate.
TEST_F(SDKControlTest, AHostCallThatFailsEndsItsRequest) {
    host->fail = true;
    sdk->PlayAD(first, SDKControl::ad_tempId);
    sdk->pay(second, "6", "钻石", "1001", "CNY", "shop");
    Frames(3);
    EXPECT_FALSE(sdk->ad_status);
    EXPECT_FALSE(sdk->pay_status);
    EXPECT_FALSE(Spinner());
    EXPECT_EQ(Notice(), "支付失败");
    host->fail = false;
    // The host works again, but both requests are already over, so these late answers must find
    // nothing to run.
    Host("adReward", "");
    Host("payAward");
    EXPECT_EQ(delivered1 + delivered2, 0);
    // The player may ask again.
    sdk->PlayAD(first, SDKControl::ad_tempId);
    Host("adReward", "");
    EXPECT_EQ(delivered1, 1);
}

// Each round buys twice. Both purchases are delivered within the call and never reach the host's
// pay, while the first-purchase report goes out at most once, and only for Product.
TEST_F(SDKControlTest, OutsidePelloraAPurchaseIsDeliveredAtOnceAndTheFirstIsReportedInProduct) {
    struct Case {
        ChannelEnum channel;
        size_t reports;
    };
    for (const Case c : {Case{ChannelEnum::Product, 1}, Case{ChannelEnum::Dunmeri, 0}}) {
        // Removes the firstPayStatistics mark left by the previous round. Otherwise the next
        // channel would not start with a first purchase, and its report count would prove nothing.
        engine::Preferences::DeleteAll();
        host->calls.clear();
        Channel(c.channel);
        UserData::Instance()->technologyLevel = 3;
        MarkStoreAll();
        // delivered1 runs on across the rounds: Product takes it from 0 to 2, then Dunmeri starts
        // at 2 and expects 3 and 4.
        const int32_t before = delivered1;
        sdk->pay(first, "6", "钻石", "1001", "CNY", "BuyProp");
        EXPECT_EQ(delivered1, before + 1);
        EXPECT_FALSE(sdk->pay_status);
        EXPECT_TRUE(StoredAll());
        sdk->pay(first, "6", "钻石", "1001", "CNY", "BuyProp");
        EXPECT_EQ(delivered1, before + 2);
        // The mark is written on both channels, even on Dunmeri where no report is sent.
        EXPECT_EQ(engine::Preferences::GetInt("firstPayStatistics", 1), 0);
        EXPECT_EQ(host->Count("pay"), 0u);
        ASSERT_EQ(host->Count("gameReport"), c.reports);
        // Last returns null when the method was not called, so the report is read only where one
        // is expected. It is a JSON string in the sixth argument.
        if (c.reports) {
            const Json report = Json::parse(host->Last("gameReport")->args.at(5).get<std::string>());
            EXPECT_EQ(report["event_name"], "FirstPay_BuyProp");
            EXPECT_EQ(report["event_properties"]["UserLevel"], "3");
            EXPECT_EQ(report["event_properties"]["BuyTime"], TimeManager::Instance()->CurNetTime().ToString());
        }
    }
}

// The fixture leaves the channel at its default, Pellora, where pay waits for the host's answer.
// The second purchase is dropped while the first is pending.
TEST_F(SDKControlTest, InPelloraTheHostDeliversThePendingPurchaseAndItsTag) {
    sdk->pay(first, "6", "钻石", "1001", "CNY", "FirstGift");
    sdk->pay(second, "30", "礼包", "2001", "CNY", "LimitTime");
    ASSERT_TRUE(Until([this] { return Spinner() && Notice() == "订单处理中。。。"; }, 30));
    ASSERT_EQ(host->Count("pay"), 1u);
    EXPECT_EQ(host->calls[0].className, "com.vorn.qz.KestrinPlayerActivity");
    // The tag is not among the host's arguments. SDKControl keeps it with the pending purchase,
    // and it returns in the event name once payAward arrives.
    EXPECT_EQ(host->calls[0].args, (std::vector<Json>{"6", "钻石", "1001", "CNY"}));

    Host("payAward");
    EXPECT_EQ(delivered1, 1);
    EXPECT_EQ(delivered2, 0);
    EXPECT_FALSE(Spinner());
    const Json report = Json::parse(host->Last("gameReport")->args.at(5).get<std::string>());
    EXPECT_EQ(report["event_name"], "FirstPay_FirstGift");

    // A cancel or a failure ends the purchase: a late confirmation delivers nothing.
    for (const char* end : {"onPayCancel", "onPayFail"}) {
        sdk->pay(second, "30", "礼包", "2001", "CNY", "LimitTime");
        Host(end);
        EXPECT_FALSE(sdk->pay_status);
        Host("payAward");
        EXPECT_EQ(delivered2, 0) << end;
    }
    // Gives the notice dialog time to come up. The text belongs to onPayFail, the last ending
    // tried.
    Frames(2);
    EXPECT_EQ(Notice(), "支付失败");
    EXPECT_TRUE(engine::Log::Contains("Pay ==> 支付成功回调的方法不存在 ======== "));
}

// Unlike an ad error, a failed join keeps the action, so a later success still runs it. The second
// success finds it used up and the count stays at 1.
TEST_F(SDKControlTest, TheGroupJoinRunsItsActionOnSuccessOnly) {
    sdk->addYappGroup(first);
    ASSERT_EQ(host->Count("joinYappGroup"), 1u);
    EXPECT_EQ(host->calls[0].args, (std::vector<Json>{"default"}));
    Host("addYappFail");
    Frames(2);
    EXPECT_EQ(Notice(), "未安装手Yapp或安装的版本不支持");
    EXPECT_EQ(delivered1, 0);
    Host("addYappSuccess");
    Host("addYappSuccess");
    EXPECT_EQ(delivered1, 1);
}

TEST_F(SDKControlTest, TheSpinnerTurnsAt200DegreesASecondWhateverTheFrames) {
    sdk->PlayAD(first, SDKControl::ad_tempId);
    ASSERT_TRUE(Until([this] { return Spinner(); }, 30));
    auto* spinner = ui->GetLayer<LoadAdLayer>();
    ASSERT_NE(spinner->circleImg.get(), nullptr);
    engine::Transform* circle = spinner->circleImg->transform();
    const float start = circle->localEulerAngles().z;
    // Uneven steps expose a turn counted per frame instead of per second: 0.01 + 0.05 + 0.04 + 0.1
    // is 0.2 s, and at 200 degrees a second that makes 40.
    for (float dt : {0.01f, 0.05f, 0.04f, 0.1f}) Frame(dt);  // 0.2 s
    float turned = start - circle->localEulerAngles().z;
    // The angle falls as the spinner turns and may wrap past zero: from 10 to 330 gives -320, and
    // adding 360 gives 40.
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 40.0f, 0.05f);
}

TEST_F(SDKControlTest, AnAnswerBeforeTheSpinnerIsUpStillTakesItDown) {
    sdk->PlayAD(first, SDKControl::ad_tempId);
    Host("adReward", "");  // the spinner's template may still be loading
    EXPECT_EQ(delivered1, 1);
    // Long enough for a template still loading to finish and show itself, if the early answer had
    // failed to cancel it.
    Frames(10);
    EXPECT_FALSE(Spinner());
}

}  // namespace
