// The platform adapters, the host's callbacks, the statistics roads and the
// resource icons.

#include "OpsFixture.h"

#include "engine/core/Settings.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "engine/core/Application.h"
#include "game/economy/WarehouseMgr.h"
#include "game/operations/AndroidSdk.h"
#include "game/operations/HostCallbacks.h"
#include "game/operations/RecodeTimeManager.h"
#include "game/operations/ResImageControl.h"
#include "game/operations/SDKControl.h"
#include "game/operations/StatisticsMgr.h"

using namespace game;
using ops_test::OpsFixture;
using engine::HostBridge;
using engine::Json;

namespace {

// Both real-name events land in these lists, and each handler also notes which thread it ran on,
// so a test can check the delivery as well as the values.
class Adapters : public OpsFixture {
protected:
    std::vector<std::pair<bool, bool>> successes;
    std::vector<std::pair<int32_t, std::string>> failures;
    // One entry per event of either kind, in order of arrival: true when the handler ran on the
    // thread that ran SetUp.
    std::vector<bool> onMainThread;

    void SetUp() override {
        OpsFixture::SetUp();
        auto* events = EventManager::Instance();
        // Copied into both handlers, because they run after SetUp has returned and its locals are
        // gone.
        const auto main = std::this_thread::get_id();
        events->AddEvent("RealNameAuthSuccess", this, [this, main](bool valid, bool adult) {
            successes.emplace_back(valid, adult);
            onMainThread.push_back(std::this_thread::get_id() == main);
        });
        events->AddEvent("RealNameAuthFail", this, [this, main](int32_t code, const std::string& msg) {
            failures.emplace_back(code, msg);
            onMainThread.push_back(std::this_thread::get_id() == main);
        });
    }
    // A bridge made in the Dunmeri channel.
    SDKControl* Dunmeri() {
        // Set before the component is added: the adapter is already in place when AddComponent
        // returns, with no frame in between.
        App::Instance()->channelEnum = ChannelEnum::Dunmeri;
        engine::GameObject* go = engine::GameObject::Create("SDKControl");
        return go->AddComponent<SDKControl>();
    }
};

TEST_F(Adapters, DunmeriRegistersTheRealNameCallbackWhichTheHostMayCallFromAnyThread) {
    SDKControl* sdk = Dunmeri();
    // The cast gives null for an empty pointer as well as for another type, so one check covers a
    // missing and a wrong adapter.
    ASSERT_NE(dynamic_cast<AndroidSdk*>(sdk->baseSdk.get()), nullptr);
    const auto* set = host->Last("setRealNameCallBack");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->className, "org.cloud.sdk.SDKControl");
    // The callback travels as a JSON argument that carries a proxy id. The id must exist before
    // the thread below dereferences it.
    const auto id = HostBridge::ProxyIdOf(set->args.at(0));
    ASSERT_TRUE(id);
    EXPECT_EQ(set->args[0]["interface"], "org.cloud.sdk.bases.IRealNameAuthCallBack");

    // The calls come from a second thread and are joined before anything is read. A handler run
    // directly on that thread would already have filled the lists by then.
    std::thread hostThread([id] {
        HostBridge::CallProxy(*id, "onSuccess", {true, false});
        HostBridge::CallProxy(*id, "onFail", {3, ""});
    });
    hostThread.join();
    // Both calls have returned, yet nothing has arrived: the events wait for the next frame, which
    // runs on the test's own thread.
    EXPECT_TRUE(successes.empty());
    Frame();
    EXPECT_EQ(successes, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(failures, (std::vector<std::pair<int32_t, std::string>>{{3, ""}}));
    EXPECT_EQ(onMainThread, (std::vector<bool>{true, true}));

    // The host's own real-name step, statistics and level reports.
    sdk->DoAntiAddiction("ignored");
    sdk->DoStatisticsEvent("user_action", std::string("点击"));
    sdk->DoStatisticsLevel("um_plus_game_level", TextMap{{"game_level", "1"}, {"game_status", "win"}});
    host->deviceId = "did-42";
    EXPECT_EQ(sdk->GetDeviceID(), "did-42");
    // The text given to DoAntiAddiction does not travel on; the host's step takes no arguments.
    EXPECT_TRUE(host->Last("doRealNameAuth")->args.empty());
    EXPECT_EQ(host->Last("doStatisticsEvent")->args, (std::vector<Json>{"user_action", "点击"}));
    // A map reaches the host as one string of JSON with its members in order, while the plain text
    // of the event above goes through as it is.
    EXPECT_EQ(host->Last("doStatisticsLevel")->args,
              (std::vector<Json>{"um_plus_game_level", R"({"game_level":"1","game_status":"win"})"}));
    EXPECT_EQ(host->Last("getDid")->className, "com.lumeq.applog.AppLog");
}

// In these three channels the bridge has no adapter, and its calls must still work: statistics end
// in the log, and the device id is nullopt rather than an empty string.
TEST_F(Adapters, WithoutAnAdapterStatisticsOnlyLogAndThereIsNoDeviceId) {
    for (ChannelEnum channel : {ChannelEnum::Product, ChannelEnum::Pellora, ChannelEnum::Halvex}) {
        App::Instance()->channelEnum = channel;
        engine::GameObject* go = engine::GameObject::Create("Bridge");
        SDKControl* sdk = go->AddComponent<SDKControl>();
        EXPECT_EQ(sdk->baseSdk, nullptr);
        sdk->DoStatisticsEvent("user_action", std::string("点击"));
        sdk->DoStatisticsLevel("um_plus_game_level", std::string("x"));
        EXPECT_EQ(sdk->GetDeviceID(), std::nullopt);
    }
    // One line for each of the three channels. The host's call list is checked after the loop and
    // so covers them all.
    EXPECT_EQ(engine::Log::Count("DoStatisticsEvent:user_action,点击"), 3u);
    EXPECT_TRUE(host->calls.empty());
    // The base adapter's device id is the engine's, without the host.
    engine::Settings::Set("device_id", "desk-1");
    // This adapter is built directly, without a bridge, and reads the "device_id" setting.
    EXPECT_EQ(BaseSdk().GetDeviceID(), "desk-1");
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(Adapters, TheHostsAntiAddictionTriggerQuitsTheGame) {
    auto trigger = AntiAddictionCallBack::Create();
    ASSERT_TRUE(HostBridge::Call("org.cloud.sdk.SDKControl", "setAntiAddictionCallBack", {trigger->Argument()}).ok);
    // As with the real-name callback, the call itself changes nothing yet; the quit request
    // appears with the next frame.
    HostBridge::CallProxy(trigger->Id(), "onTrigger");
    EXPECT_FALSE(engine::Application::QuitRequested());
    Frame();
    EXPECT_TRUE(engine::Application::QuitRequested());
    // The request is held by Application and not by the fixture, so it is cleared here rather than
    // left for a later test.
    engine::Application::ClearQuitRequest();
}

TEST_F(Adapters, ATimerReportsItsSecondsWhenStopped) {
    auto* timers = RecodeTimeManager::Instance();
    Frame();
    timers->CtrlRecodeTime(RecodeTimeType::RecodeTime_PopupRealNameToPass, true);
    Run(12.5, 0.05f);
    timers->CtrlRecodeTime(RecodeTimeType::RecodeTime_PopupRealNameToPass, false);
    // Contains looks for part of the log, so a sum of frame times slightly above 12.5 still
    // matches.
    EXPECT_TRUE(engine::Log::Contains("DoStatisticsEvent:RecodeTime_PopupRealNameToPass,12.5"));
}

TEST_F(Adapters, UperStatisIsOneGameReportInProductAndNoneInDunmeri) {
    struct Case {
        ChannelEnum channel;
        size_t reports;
    };
    for (const Case c : {Case{ChannelEnum::Product, 1}, Case{ChannelEnum::Dunmeri, 0}}) {
        // Emptied on each pass, so that the Dunmeri case does not count the report of the Product
        // case.
        host->calls.clear();
        App::Instance()->channelEnum = c.channel;
        StatisticsMgr::Instance()->UperStatis("DiamondShop_Enter_Num", "DiamondShop_Enter_Num", "1");
        ASSERT_EQ(host->Count("gameReport"), c.reports);
        // The total equals the number of game reports, which shows that no other host call was
        // made in either channel.
        EXPECT_EQ(host->calls.size(), c.reports);
        if (!c.reports) continue;
        const auto& args = host->calls[0].args;
        ASSERT_EQ(args.size(), 6u);
        EXPECT_EQ(args[0], "custom");
        EXPECT_EQ(args[1], 1);
        EXPECT_EQ(args[4], "1");
        // The last argument is JSON in a string: the event's name, and a nested object that holds
        // the value under its key.
        EXPECT_EQ(args[5], R"({"event_name":"DiamondShop_Enter_Num","event_properties":{"DiamondShop_Enter_Num":"1"}})");
    }
}

TEST_F(Adapters, ResourceIcons) {
    auto* icons = ResImageControl::Instance();
    // The path expected for 1100 is read from the goods configuration, so new data does not break
    // the test. The assertion guards the use of goods->icon in the table.
    const auto goods = WarehouseMgr::Instance()->GetGoodsConfigById(1100);
    ASSERT_NE(goods, nullptr);
    const struct {
        int32_t id;
        std::string path;
    } cases[] = {
        {0, "UIImg/GameShop/jinbi"}, {3, "UIImg/GameShop/namijing"}, {9, "UIImg/GameShop/saodangquan"},
        {10, ""}, {1099, ""}, {-1, ""}, {1100, goods->icon}, {999999, ""},
    };
    // The cases sit at the edges: 9 still has a fixed path and 10 has none, 1099 is empty and 1100
    // takes the icon of its goods. Negative and unknown ids give an empty path.
    for (const auto& c : cases) EXPECT_EQ(icons->GetResSpritePath(c.id), c.path) << c.id;
}

}  // namespace
