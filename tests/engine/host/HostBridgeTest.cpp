/*
 * Exercises the bridge between the engine and its host in both directions. Calls go out to the
 * installed host and return its answer at once, while messages and proxy calls come in from any
 * thread and wait in a queue until they are taken or delivered. The host, the queue and the log
 * lines are static, so the fixture clears all three around each test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"

namespace {

using engine::HostBridge;
using engine::HostMessage;
using engine::Json;

struct RecordingHost : engine::IHost {
    struct Call {
        std::string className, method;
        std::vector<Json> args;
    };
    std::vector<Call> calls;
    // Null unless a test sets it.
    Json answer;
    Json CallStatic(const std::string& c, const std::string& m, const std::vector<Json>& a) override {
        calls.push_back({c, m, a});
        HostBridge::PostMessage("SDKControl", "answer", m);  // a host may answer from inside the call
        return answer;
    }
};

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        HostBridge::SetHost(nullptr);
        // The result is dropped on purpose; the call is there to empty the queue of what an
        // earlier test left.
        HostBridge::TakeMessages();
        engine::Log::ClearLines();
    }
};

TEST_F(HostBridgeTest, CallsReachTheInstalledHost) {
    auto host = std::make_shared<RecordingHost>();
    host->answer = "device-7";
    HostBridge::SetHost(host);

    const std::vector<Json> args{"custom", 1, int64_t{1700000000}, true, nullptr};
    EXPECT_EQ(HostBridge::CallStatic("com.vorn.qz.KestrinPlayerActivity", "gameReport", args), "device-7");
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0].className, "com.vorn.qz.KestrinPlayerActivity");
    EXPECT_EQ(host->calls[0].method, "gameReport");
    EXPECT_EQ(host->calls[0].args, args);
    // The host posted this from inside the call, and it waits in the queue. A bridge that held a
    // plain mutex of the queue during the call would hang here.
    EXPECT_EQ(HostBridge::TakeMessages(), (std::vector<HostMessage>{{"SDKControl", "answer", "gameReport"}}));
}

TEST_F(HostBridgeTest, WithoutAHostACallWarnsAndAnswersNull) {
    EXPECT_TRUE(HostBridge::CallStatic("com.vorn.qz.AdVesk", "showAd").is_null());
    EXPECT_TRUE(engine::Log::Contains("com.vorn.qz.AdVesk.showAd"));
}

TEST_F(HostBridgeTest, ACallTheHostCannotMakeIsNotOk) {
    struct FailingHost : engine::IHost {
        Json CallStatic(const std::string&, const std::string&, const std::vector<Json>&) override {
            // The exception must end inside the bridge: the caller sees ok as false, and the text
            // goes to the log after the class and method.
            throw std::runtime_error("no such class");
        }
    };
    EXPECT_FALSE(HostBridge::Call("com.vorn.qz.AdVesk", "showAd").ok);  // no host
    HostBridge::SetHost(std::make_shared<FailingHost>());
    const engine::HostAnswer answer = HostBridge::Call("com.vorn.qz.AdVesk", "showAd");
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(engine::Log::Contains("com.vorn.qz.AdVesk.showAd failed: no such class"));
    HostBridge::SetHost(std::make_shared<RecordingHost>());
    // This host answers null and the call is still ok. The flag tells whether the call was made,
    // which a null answer from CallStatic cannot.
    EXPECT_TRUE(HostBridge::Call("com.vorn.qz.AdVesk", "showAd").ok);
}

TEST_F(HostBridgeTest, ProxyCallsFromAnyThreadRunOnTheMainThreadInOrder) {
    auto host = std::make_shared<RecordingHost>();
    HostBridge::SetHost(host);
    auto proxy = std::make_shared<engine::HostProxy>("org.cloud.sdk.bases.IRealNameAuthCallBack");
    std::vector<std::pair<std::thread::id, Json>> runs;
    proxy->On("onSuccess", [&runs](const std::vector<Json>& a) { runs.emplace_back(std::this_thread::get_id(), Json(a)); });
    // The list is empty when this is called, so at(3) throws; the handler stands for one that
    // fails.
    proxy->On("broken", [](const std::vector<Json>& a) { (void)a.at(3).get<bool>(); });

    // Handed to the host as an argument, which the host keeps.
    ASSERT_TRUE(HostBridge::Call("org.cloud.sdk.SDKControl", "setRealNameCallBack", {proxy->Argument()}).ok);
    // The id is read from what the host received, as a real host would find it.
    const auto id = HostBridge::ProxyIdOf(host->calls.at(0).args.at(0));
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, proxy->Id());

    std::thread other([id] {
        // Four calls, of which the second throws and the third names a method without a handler.
        // The fourth must run all the same, so two runs are expected.
        HostBridge::CallProxy(*id, "onSuccess", {true, false});
        HostBridge::CallProxy(*id, "broken", {});
        HostBridge::CallProxy(*id, "onNothing", {});
        HostBridge::CallProxy(*id, "onSuccess", {false, true});
    });
    other.join();
    EXPECT_TRUE(runs.empty());  // nothing runs before the frame takes the calls
    // Removes the message the recording host posted during the call above. The proxy calls are not
    // lost by this, as Deliver still runs them.
    HostBridge::TakeMessages();
    HostBridge::Deliver(engine::World::Get());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, std::this_thread::get_id());
    EXPECT_EQ(runs[0].second, Json::array({true, false}));
    EXPECT_EQ(runs[1].second, Json::array({false, true}));
    EXPECT_TRUE(engine::Log::Contains("broken"));
    EXPECT_TRUE(engine::Log::Contains("has no such method"));

    // A proxy that is gone takes no calls.
    proxy.reset();
    // The host still holds the argument and so the id, but the object behind it is destroyed. The
    // call ends in a log line and not in the old handler.
    HostBridge::CallProxy(*id, "onSuccess", {true, true});
    HostBridge::Deliver(engine::World::Get());
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_TRUE(engine::Log::Contains("the proxy is gone"));
}

TEST_F(HostBridgeTest, StructuredArgumentsAreRefused) {
    auto host = std::make_shared<RecordingHost>();
    HostBridge::SetHost(host);
    // A proxy argument of a proxy that was never handed out is refused too.
    for (const Json& bad : {Json::array({1, 2}), Json::object({{"a", 1}}), Json{{"proxy", 999999}, {"interface", "I"}}}) {
        // The bad value stands second, and the log counts from zero, hence "argument 1". One bad
        // argument refuses the whole call, so the host sees nothing.
        EXPECT_TRUE(HostBridge::CallStatic("C", "m", {"ok", bad}).is_null());
    }
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(engine::Log::Contains("argument 1"));
}

TEST_F(HostBridgeTest, MessagesQueueInOrderFromAnyThread) {
    HostBridge::PostMessage("SplashLayer", "OnLoginSuccess", "");
    HostBridge::PostMessage("SplashLayer", "PelloraRealNameSuccess");

    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // The method carries the thread's number and the argument a counter, which lets the
            // check below rebuild each thread's order.
            for (int i = 0; i < kEach; ++i) HostBridge::PostMessage("SDKControl", "t" + std::to_string(t), std::to_string(i));
        });
    for (auto& th : threads) th.join();

    std::vector<HostMessage> got = HostBridge::TakeMessages();
    ASSERT_EQ(got.size(), 2u + kThreads * kEach);
    EXPECT_EQ(got[0], (HostMessage{"SplashLayer", "OnLoginSuccess", ""}));
    // A message posted without an argument stays distinct from one with an empty text.
    EXPECT_EQ(got[1], (HostMessage{"SplashLayer", "PelloraRealNameSuccess", std::nullopt}));
    std::vector<int> next(kThreads, 0);  // each thread's messages keep their order
    for (size_t i = 2; i < got.size(); ++i) {
        const int t = std::stoi(got[i].method.substr(1));
        // The threads may interleave in any way, so each has its own counter: after "t2" with 0,
        // the next "t2" must carry 1, whatever came between.
        EXPECT_EQ(got[i].arg, std::to_string(next[t]++));
    }
    EXPECT_TRUE(HostBridge::TakeMessages().empty());
}

}  // namespace
