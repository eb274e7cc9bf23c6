#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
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
    EXPECT_EQ(HostBridge::TakeMessages(), (std::vector<HostMessage>{{"SDKControl", "answer", "gameReport"}}));
}

TEST_F(HostBridgeTest, WithoutAHostACallWarnsAndAnswersNull) {
    EXPECT_TRUE(HostBridge::CallStatic("com.vorn.qz.AdVesk", "showAd").is_null());
    EXPECT_TRUE(engine::Log::Contains("com.vorn.qz.AdVesk.showAd"));
}

TEST_F(HostBridgeTest, StructuredArgumentsAreRefused) {
    auto host = std::make_shared<RecordingHost>();
    HostBridge::SetHost(host);
    for (const Json& bad : {Json::array({1, 2}), Json::object({{"a", 1}})}) {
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
            for (int i = 0; i < kEach; ++i) HostBridge::PostMessage("SDKControl", "t" + std::to_string(t), std::to_string(i));
        });
    for (auto& th : threads) th.join();

    std::vector<HostMessage> got = HostBridge::TakeMessages();
    ASSERT_EQ(got.size(), 2u + kThreads * kEach);
    EXPECT_EQ(got[0], (HostMessage{"SplashLayer", "OnLoginSuccess", ""}));
    EXPECT_EQ(got[1], (HostMessage{"SplashLayer", "PelloraRealNameSuccess", std::nullopt}));
    std::vector<int> next(kThreads, 0);  // each thread's messages keep their order
    for (size_t i = 2; i < got.size(); ++i) {
        const int t = std::stoi(got[i].method.substr(1));
        EXPECT_EQ(got[i].arg, std::to_string(next[t]++));
    }
    EXPECT_TRUE(HostBridge::TakeMessages().empty());
}

}  // namespace
