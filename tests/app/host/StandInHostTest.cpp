/*
 * Drives a StandInHost the way the game does, through static calls and frames, and checks what it
 * posts to HostBridge, what it records and what it logs. Rules come from the shipped file, from a
 * table in code or from a file the test writes. The bridge's queues and the log are static and
 * outlive a test, so the fixture empties them, and taking messages also clears them for the next
 * check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/host/StandInHost.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using app::StandInHost;
using engine::HostBridge;
using engine::HostMessage;
using engine::Json;

// The rule file in the source tree itself, so a change to its answers shows up in the tests that
// load it.
const fs::path kDefaultRules = fs::path(STATION_SOURCE_DIR) / "data/host/rules.json";
constexpr const char* kActivity = "com.vorn.qz.KestrinPlayerActivity";

class StandInHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random suffix gives each test its own folder. The host keeps its first-run state
        // there, so a folder left from an earlier run would make IsFirstRun false.
        dir = fs::temp_directory_path() / ("standin-host-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        HostBridge::TakeMessages();
        engine::Log::ClearLines();
    }
    void TearDown() override {
        HostBridge::TakeMessages();
        // SetUp does not drain proxy calls, so this is what keeps them from the next test.
        HostBridge::TakeProxyCalls();
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following LoadRules reads it. An existing file is replaced.
    static void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path dir;
};

TEST_F(StandInHostTest, DefaultRulesAnswerLoginAndRealNameOnEveryLaunch) {
    // The game holds the pass in memory only until its next store-all: a
    // first session cut short must not leave the next launch without one.
    const std::vector<HostMessage> answer{{"SplashLayer", "OnLoginSuccess", ""},
                                          {"SplashLayer", "PelloraRealNameSuccess", std::nullopt}};
    {
        // The braces end the first host before another opens the same folder, as a restart would.
        // No Frame is called: login is answered within CallStatic.
        StandInHost host(dir);
        ASSERT_TRUE(host.LoadRules(kDefaultRules));
        EXPECT_TRUE(host.IsFirstRun());
        host.CallStatic(kActivity, "login", {});
        EXPECT_EQ(HostBridge::TakeMessages(), answer);
        host.CallStatic(kActivity, "login", {});
        EXPECT_EQ(HostBridge::TakeMessages(), answer);
    }
    StandInHost again(dir);
    ASSERT_TRUE(again.LoadRules(kDefaultRules));
    EXPECT_FALSE(again.IsFirstRun());
    again.CallStatic(kActivity, "login", {});
    EXPECT_EQ(HostBridge::TakeMessages(), answer);
}

TEST_F(StandInHostTest, RecordsEveryCallInOrderAndAnswersOnlyMatchingRules) {
    StandInHost host(dir);
    // A rule with nullopt for its class matches the method on any class, while the pay rule also
    // needs kActivity.
    host.SetRules({
        {"pay", kActivity, false, {{"SDKControl", "payAward", std::nullopt}}},
        {"showAd", std::nullopt, false, {{"SDKControl", "adReward", "ok"}}},
    });
    host.CallStatic("com.vorn.qz.AdVesk", "showAd", {});
    host.CallStatic("org.other.Activity", "pay", {"6", "钻石", "1", "CNY"});  // class does not match
    host.CallStatic(kActivity, "pay", {"6", "钻石", "1", "CNY"});
    host.CallStatic("org.cloud.sdk.SDKControl", "doRealNameAuth", {});  // no rule: only recorded

    // Answers follow the order of the calls, not of the rules: showAd is the second rule but was
    // called first.
    EXPECT_EQ(HostBridge::TakeMessages(), (std::vector<HostMessage>{{"SDKControl", "adReward", "ok"},
                                                                     {"SDKControl", "payAward", std::nullopt}}));
    const auto calls = host.Calls();
    // Stops the test on a wrong count, since the loop below indexes a four-entry array by the
    // number of calls.
    ASSERT_EQ(calls.size(), 4u);
    const char* methods[] = {"showAd", "pay", "pay", "doRealNameAuth"};
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].method, methods[i]);
    EXPECT_EQ(calls[2].className, kActivity);
    EXPECT_EQ(calls[2].args, (std::vector<Json>{"6", "钻石", "1", "CNY"}));
}

TEST_F(StandInHostTest, DefaultRulesAnswerAdsPurchasesAndTheGroupAFewFramesLater) {
    StandInHost host(dir);
    ASSERT_TRUE(host.LoadRules(kDefaultRules));
    host.CallStatic("com.vorn.qz.AdVesk", "showAd", {});
    host.CallStatic(kActivity, "pay", {"6", "钻石", "1", "CNY"});
    host.CallStatic(kActivity, "joinYappGroup", {"default"});
    int frames = 0;
    std::vector<HostMessage> got;
    // The limit of 10 turns a host that never answers into a failed comparison instead of an
    // endless loop. The loop ends at the first non-empty take, so all three answers must arrive in
    // the same frame.
    while (got.empty() && frames < 10) {
        host.Frame();
        ++frames;
        got = HostBridge::TakeMessages();
    }
    EXPECT_GT(frames, 1);
    EXPECT_EQ(got, (std::vector<HostMessage>{{"SDKControl", "adReward", ""},
                                             {"SDKControl", "payAward", std::nullopt},
                                             {"SDKControl", "addYappSuccess", std::nullopt}}));
}

TEST_F(StandInHostTest, ARuleAnswersAfterItsFramesAndCallsTheProxyItWasHanded) {
    StandInHost host(dir);
    ASSERT_TRUE(host.LoadRules(kDefaultRules));
    const fs::path file = dir / "rules.json";
    WriteFile(file, R"({"rules": [{"method": "doRealNameAuth", "frames": 2,
        "post": [{"object": "SplashLayer", "method": "OnLoginSuccess"}],
        "callProxy": [{"interface": "org.cloud.sdk.bases.IRealNameAuthCallBack", "method": "onSuccess", "args": [true, false]}]}]})");
    ASSERT_TRUE(host.LoadRules(file));

    // Before a proxy of the interface is handed over, the call has no one to reach.
    host.CallStatic("org.cloud.sdk.SDKControl", "doRealNameAuth", {});
    // Three frames, because a rule with "frames": 2 answers in the third.
    for (int i = 0; i < 3; ++i) host.Frame();
    EXPECT_TRUE(engine::Log::Contains("no proxy of that interface"));
    EXPECT_TRUE(HostBridge::TakeProxyCalls().empty());
    // Discards whatever the first request posted, so that the emptiness check below sees only the
    // second request.
    HostBridge::TakeMessages();

    auto proxy = std::make_shared<engine::HostProxy>("org.cloud.sdk.bases.IRealNameAuthCallBack");
    // The rule file has no rule for this method; the host learns of the proxy from the argument of
    // the call, and callProxy then finds it by its interface name.
    host.CallStatic("org.cloud.sdk.SDKControl", "setRealNameCallBack", {proxy->Argument()});
    host.CallStatic("org.cloud.sdk.SDKControl", "doRealNameAuth", {});
    // The delay counts from the request: after two frames nothing has been posted, and the third
    // delivers both the message and the proxy call.
    host.Frame();
    host.Frame();
    EXPECT_TRUE(HostBridge::TakeMessages().empty());
    host.Frame();
    EXPECT_EQ(HostBridge::TakeMessages(), (std::vector<HostMessage>{{"SplashLayer", "OnLoginSuccess", std::nullopt}}));
    const auto calls = HostBridge::TakeProxyCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].proxy, proxy->Id());
    EXPECT_EQ(calls[0].method, "onSuccess");
    EXPECT_EQ(calls[0].args, (std::vector<Json>{true, false}));
}

TEST_F(StandInHostTest, BadRuleFileIsReportedAndKeepsTheTable) {
    StandInHost host(dir);
    ASSERT_TRUE(host.LoadRules(kDefaultRules));
    // Each case pairs a faulty file with a fragment its log line must hold. Rules and their
    // entries are numbered from 0, so the misspelt key in the second rule is reported as rule 1.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{ not json", "rules.json"},
        {R"({"rules": [{"method": "login"}, {"metod": "x"}]})", "rule 1: unknown key \"metod\""},
        {R"({"rules": [{"method": "login", "post": [{"object": "SplashLayer"}]}]})", "rule 0, post 0: missing \"method\""},
        {R"({"rules": [{"method": "login", "firstRunOnly": "yes"}]})", "\"firstRunOnly\" must be true or false"},
        {R"({"rules": [{"method": "pay", "frames": -1}]})", "\"frames\" must be a whole number"},
        {R"({"rules": [{"method": "pay", "callProxy": [{"method": "onFail"}]}]})", "callProxy 0: missing \"interface\""},
    };
    const fs::path file = dir / "rules.json";
    for (const auto& c : cases) {
        // Keeps a line logged for an earlier case from satisfying this one.
        engine::Log::ClearLines();
        WriteFile(file, c.text);
        EXPECT_FALSE(host.LoadRules(file)) << c.text;
        EXPECT_TRUE(engine::Log::Contains(file.string())) << c.text;
        EXPECT_TRUE(engine::Log::Contains(c.expected)) << c.text;
        // The shipped file holds 5 rules and no case holds more than two, so 5 shows that a failed
        // load replaced nothing, even when its first rule was valid. Adding a shipped rule means
        // changing this number.
        EXPECT_EQ(host.Rules().size(), 5u);
    }
    EXPECT_FALSE(host.LoadRules(dir / "absent.json"));
}

TEST_F(StandInHostTest, UnreadableStateIsKeptAsideNotOverwritten) {
    WriteFile(dir / "host.json", "garbage");
    StandInHost host(dir);
    EXPECT_TRUE(engine::Log::Contains("host.json"));
    // State that cannot be read counts as no state, so the launch is a first run.
    EXPECT_TRUE(host.IsFirstRun());
    host.CallStatic(kActivity, "login", {});
    std::ifstream bad(dir / "host.json.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), "garbage");
    // The first host is still alive here, so its state must already be on disk by the end of the
    // login call, not written only when it is destroyed.
    EXPECT_FALSE(StandInHost(dir).IsFirstRun());
}

}  // namespace
