// The anti-addiction flow against its three services on loopback, and the
// real-name dialog.

#include "OpsFixture.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <map>
#include <mutex>

#include "engine/core/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/core/AppData.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/operations/AntiAddictionDlg.h"
#include "game/ui/CommonDlgs.h"
#include "game/operations/AntiAddictionManager.h"
#include "game/operations/AntiAddictionUtil.h"

using namespace game;
using ops_test::OpsFixture;
using engine::Json;

namespace {

// Both ends of the signature use this value: the fixture hands it to the game through the
// environment, and the local service signs with it again to compare.
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";
constexpr const char* kAdultId = "11010519491231002x";  // born 1949-12-31
// Digits 7 to 14 hold the birth date, here 20100315, so this person is 14 on the 2024 dates used
// below and turns 18 on 2028-03-15.
constexpr const char* kMinorId = "440300201003151234";  // born 2010-03-15

// Gives the digest as 32 lower-case hex digits. The service compares it with the sent signature as
// text, so the case of the letters matters.
std::string Md5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The high half of the byte comes first: 0xa7 gives 10 and 7, hence "a7".
    for (unsigned int i = 0; i < size; ++i) out += {hex[digest[i] >> 4], hex[digest[i] & 15]};
    return out;
}

// The holiday, review and real-name services on 127.0.0.1.
class Services {
public:
    std::map<std::string, std::string> holidays;  // "yyyyMMdd" -> answer; "0" when absent
    // The flag is the text "false" inside the JSON, not a JSON boolean. Status and reply are read
    // when a request comes in, so a test can change them between requests.
    std::string review = R"({"code":200,"data":"false"})";
    int reviewStatus = 200;

    Services() {
        mServer.Post("/jiari/", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mMutex);
            // Each date asked for is recorded before the lookup, so dates missing from the map
            // show up in the list too.
            holidayAsks.push_back(req.get_param_value("d"));
            auto it = holidays.find(req.get_param_value("d"));
            res.set_content(it == holidays.end() ? "0" : it->second, "text/plain");
        });
        mServer.Get("/user/custom", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's threads while the test reads from its own, so all three
            // take the same mutex as Get.
            std::lock_guard lock(mMutex);
            reviewAsks.push_back(req.get_param_value("game") + "," + req.get_param_value("key"));
            res.status = reviewStatus;
            res.set_content(review, "application/json");
        });
        mServer.Post("/api/idcard/check", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mMutex);
            // With exceptions turned off, a body that is not JSON becomes a discarded value
            // instead of throwing inside the handler.
            const Json body = Json::parse(req.body, nullptr, false);
            // The names are collected in the order in which they were sent. The list a test
            // expects is not alphabetical, so it relies on Json keeping that order.
            std::vector<std::string> keys;
            for (auto& [k, v] : body.items()) keys.push_back(k);
            checks.push_back({req.get_header_value("Content-Type"), keys, body});
            bool signOk = false;
            // The signature is worked out only for a body of seven members; any other count gets
            // the refusal below.
            if (keys.size() == 7) {
                // The signed text has its own order, which differs from the order of the members:
                // name, identity number, platform, game, user, time stamp, then the secret.
                // Nothing separates the parts, so platform 7 and game 42 read as "742". Sign
                // itself is left out.
                const std::string joined = body["RealName"].get<std::string>() + body["IDCard"].get<std::string>() +
                                           std::to_string(body["PlatformId"].get<int>()) +
                                           std::to_string(body["GameId"].get<int>()) +
                                           std::to_string(body["UserID"].get<int>()) +
                                           std::to_string(body["TimeStamp"].get<int>()) + kSecret;
                signOk = body["Sign"] == Md5(joined);
            }
            // A refusal is sent without an error status, so the caller can tell it from a pass
            // only by Code.
            res.set_content(signOk ? R"({"Code":0,"Content":null})" : R"({"Code":1001,"Content":"签名错误"})",
                            "application/json");
        });
        // The system picks a free port. Binding before the thread starts means that Root() is
        // right as soon as the constructor has returned.
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the listening call return, which lets the join finish. Destroying a thread that
    // was never joined would end the whole test program.
    ~Services() {
        mServer.stop();
        mThread.join();
    }
    std::string Root() const { return "http://127.0.0.1:" + std::to_string(mPort); }

    struct Check {
        std::string contentType;
        std::vector<std::string> keys;
        Json body;
    };
    std::vector<std::string> holidayAsks, reviewAsks;
    std::vector<Check> checks;
    template <class T>
    T Get(const T& member) {
        // The copy is made while the lock is held. A test therefore works on a snapshot and has to
        // call Get again to see later requests.
        std::lock_guard lock(mMutex);
        return member;
    }

private:
    httplib::Server mServer;
    std::thread mThread;
    std::mutex mMutex;
    int mPort = 0;
};

class AntiAddiction : public OpsFixture {
protected:
    // Built with the test object, so the server is already listening when SetUp asks for its
    // address.
    Services services;
    std::vector<std::pair<bool, bool>> successes;
    std::vector<std::pair<int32_t, std::string>> failures;

    void SetUp() override {
        OpsFixture::SetUp();
        // All three settings lead to the same server, which tells the services apart by their
        // paths.
        for (const char* key : {"game_service_url", "holiday_url", "realname_url"}) engine::Settings::Set(key, services.Root());
        engine::Settings::Set("realname_platform_id", "7");
        engine::Settings::Set("realname_game_id", "42");
        // The last argument makes this replace a value that the machine's own environment may
        // already hold.
        setenv(AntiAddictionUtil::kSecretVariable, kSecret, 1);
        auto* events = EventManager::Instance();
        events->AddEvent("RealNameAuthSuccess", this, [this](bool v, bool a) { successes.emplace_back(v, a); });
        events->AddEvent("RealNameAuthFail", this, [this](int32_t c, const std::string& m) { failures.emplace_back(c, m); });
    }
    void TearDown() override {
        // The environment belongs to the process, not to the test object, so the variable would
        // otherwise still be set in the next test.
        unsetenv(AntiAddictionUtil::kSecretVariable);
        OpsFixture::TearDown();
    }
    bool DialogShown() const { return ui->IsShowLayer<AntiAddictionDlg>(); }
    // Starts the flow and waits for the review answer.
    void RunFlow() {
        TimeManager::Instance()->Init();
        AntiAddictionManager::Instance()->Init();
        // Either line shows that the review answer has come and a branch was taken, so this wait
        // serves both outcomes.
        ASSERT_TRUE(Until([] {
            return engine::Log::Contains("审核模式，跳过实名认证") || engine::Log::Contains("正常模式，执行实名认证");
        }));
        // The log line marks the choice, not the end of what follows it; these frames let the
        // chosen branch go on before a test looks at it.
        Frames(5);
    }
    // Runs a real-name check to its answer.
    std::pair<bool, std::string> Check(const std::string& name, const std::string& num) {
        // The optional keeps "no answer yet" apart from a refusal, which also carries false.
        std::optional<std::pair<bool, std::string>> answer;
        CoroutineManager::Instance()->ExecuteOnce(AntiAddictionManager::Instance()->Authentication(
            {name, num, Callback<void(bool, std::string)>([&answer](bool ok, std::string m) { answer.emplace(ok, m); })}));
        // An ASSERT cannot be used in a function that returns a value. After a timeout the failure
        // is recorded here, and the text "no answer" equals none of the expected messages.
        EXPECT_TRUE(Until([&answer] { return answer.has_value(); }));
        return answer.value_or(std::make_pair(false, std::string("no answer")));
    }
    bool Holiday(int32_t y, int32_t m, int32_t d) {
        std::optional<bool> answer;
        CoroutineManager::Instance()->ExecuteOnce(
            AntiAddictionUtil::IsHoliday(DateTime(y, m, d), Callback<void(bool)>([&answer](bool h) { answer = h; })));
        EXPECT_TRUE(Until([&answer] { return answer.has_value(); }));
        // False is also what a timeout returns, but the expectation above has failed by then.
        return answer.value_or(false);
    }
};

// The last character is a check digit over the first 17. For 11010519900307005 the weighted sum is
// 178, which leaves 2 when divided by 11, and 2 is written as X. So x and X pass and a 1 in that
// place fails.
TEST_F(AntiAddiction, IdentityNumbers) {
    const struct {
        const char* id;
        bool ok;
    } cases[] = {
        {"11010519900307005x", true},  {"11010519900307005X", true},  {"110105199003070051", false},
        {"440300201003151234", true},  {"440300201003151235", false}, {"110105200002301237", false},  // 30 February
        {"100105199003071237", false},                                                                // province 10
        {"11010519900307005", false},  {"11010519900307005xx", false}, {"01010519900307005x", false},
        {"1101051990030700x5", false}, {"", false},
    };
    // The numbers with 30 February and with province 10 carry a correct check digit, so only the
    // date or the province can refuse them. The others cover 17 and 19 characters, a leading zero,
    // an x before the last place and an empty text.
    for (const auto& c : cases) EXPECT_EQ(AntiAddictionDlg::IsIdentityRight(c.id), c.ok) << c.id;
}

TEST_F(AntiAddiction, TheSignatureMatchesAndMembersKeepTheirOrder) {
    At(2024, 3, 16, 10, 0);
    // A pass proves the signature, because the service answers Code 0 only when its own digest is
    // the same.
    EXPECT_EQ(Check("张三", kAdultId), std::make_pair(true, std::string()));
    const auto checks = services.Get(services.checks);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].contentType, "application/json");
    EXPECT_EQ(checks[0].keys, (std::vector<std::string>{"UserID", "IDCard", "RealName", "PlatformId", "GameId", "Sign",
                                                        "TimeStamp"}));
    EXPECT_EQ(checks[0].body["PlatformId"], 7);
    EXPECT_EQ(checks[0].body["GameId"], 42);
    // The user id counts from the start of the month, and is kept for the installation.
    const int32_t userId = checks[0].body["UserID"];
    // At 10:00 on the 16th, 15 full days and 10 hours have gone by: 1296000 + 36000 = 1332000
    // seconds. The id is that number times 100 plus two more digits, which the division drops.
    // Even at the end of a 31-day month it stays below 268 million and fits an int32_t.
    EXPECT_EQ(userId / 100, (15 * 86400 + 10 * 3600));
    EXPECT_EQ(AppData::Instance()->userId, userId);
    // A new id made four days later would start with 1677600, so an equal id shows that the stored
    // one was used.
    At(2024, 3, 20, 10, 0);
    Check("张三", kAdultId);
    EXPECT_EQ(services.Get(services.checks).at(1).body["UserID"], userId);
    // Logs carry the status and the code, never the person or the secret.
    EXPECT_TRUE(engine::Log::Contains("Code 0"));
    for (const char* secretText : {"张三", kAdultId, kSecret}) EXPECT_FALSE(engine::Log::Contains(secretText)) << secretText;
}

TEST_F(AntiAddiction, ARefusalPassesItsContentAndWithoutASecretNoRequestLeaves) {
    // A different secret gives a different digest, so the service refuses, and its Content must
    // reach the callback unchanged.
    setenv(AntiAddictionUtil::kSecretVariable, "another-secret", 1);
    EXPECT_EQ(Check("张三", kAdultId), std::make_pair(false, std::string("签名错误")));
    unsetenv(AntiAddictionUtil::kSecretVariable);
    EXPECT_EQ(Check("张三", kAdultId), std::make_pair(false, std::string()));
    // Still the one request of the refused check: without a secret the second check ended before
    // anything was sent, and its message was empty.
    EXPECT_EQ(services.Get(services.checks).size(), 1u);
    Frames(2);
    EXPECT_EQ(Notice(), "网络错误，请检查网络后重试");
    EXPECT_TRUE(engine::Log::Contains("no app secret"));

    // The secret may come from a file the machine keeps, named by a setting.
    Write(dir / "secret.txt", std::string(kSecret) + "\n");
    // The variable is still unset here, so the secret can come only from this file. The file ends
    // in a line break, and the pass shows that the break is not signed along with the secret.
    engine::Settings::Set(AntiAddictionUtil::kSecretFileSetting, (dir / "secret.txt").string());
    EXPECT_EQ(Check("张三", kAdultId), std::make_pair(true, std::string()));
    // A file that does not exist counts as no secret: the message is empty, and the request count
    // stays at two, one refused and one passed.
    engine::Settings::Set(AntiAddictionUtil::kSecretFileSetting, (dir / "absent.txt").string());
    EXPECT_EQ(Check("张三", kAdultId), std::make_pair(false, std::string()));
    EXPECT_EQ(services.Get(services.checks).size(), 2u);
    EXPECT_FALSE(engine::Log::Contains(kSecret));
}

TEST_F(AntiAddiction, HolidaysFridaysWithoutARequestAndZeroIsNone) {
    // "1" and "2" both count as a holiday; "0" does not.
    services.holidays = {{"20240316", "0"}, {"20240317", "1"}, {"20240318", "2"}};
    EXPECT_TRUE(Holiday(2024, 3, 15));   // Friday
    EXPECT_FALSE(Holiday(2024, 3, 16));  // Saturday, "0"
    EXPECT_TRUE(Holiday(2024, 3, 17));
    EXPECT_TRUE(Holiday(2024, 3, 18));
    // The 15th is missing because a Friday is decided without the service. The dates are sent as
    // eight digits, with the month padded to two.
    EXPECT_EQ(services.Get(services.holidayAsks), (std::vector<std::string>{"20240316", "20240317", "20240318"}));
}

// The flag is true only when the status is 200, the code is 200 and data is the text "true" or
// "True". A boolean, another word, a bare reply or a server error each give false, so a faulty
// answer leads to the real-name check and not past it.
TEST_F(AntiAddiction, TheReviewFlagCountsOnlyAsItsJson) {
    const struct {
        int status;
        const char* reply;
        bool review;
    } cases[] = {
        {200, R"({"code":200,"data":"true"})", true},  {200, R"({"code":200,"data":"True"})", true},
        {200, R"({"code":200,"data":"false"})", false}, {200, R"({"code":500,"data":"true"})", false},
        {200, R"({"code":200,"data":true})", false},    {200, R"({"code":200,"data":"yes"})", false},
        {200, "true", false},                           {500, R"({"code":200,"data":"true"})", false},
    };
    for (const auto& c : cases) {
        services.review = c.reply;
        services.reviewStatus = c.status;
        std::optional<bool> answer;
        AntiAddictionManager::Instance()->IsReviewMode(Callback<void(bool)>([&answer](bool r) { answer = r; }));
        ASSERT_TRUE(Until([&answer] { return answer.has_value(); })) << c.reply;
        EXPECT_EQ(*answer, c.review) << c.status << " " << c.reply;
    }
    // The handler joins the game and key parameters with a comma, so this one text checks both.
    EXPECT_EQ(services.Get(services.reviewAsks).front(), "vorn,is_review");
}

TEST_F(AntiAddiction, UnderReviewTheGameStartsWithoutTheCheck) {
    services.review = R"({"code":200,"data":"true"})";
    RunFlow();
    EXPECT_TRUE(engine::Log::Contains("审核模式，跳过实名认证"));
    EXPECT_FALSE(DialogShown());
    // Skipping the check is not the same as passing it: the flag stays false.
    EXPECT_FALSE(AppData::Instance()->isPassAntiAddictionSystem);
}

TEST_F(AntiAddiction, AMinorPlaysOnlyInTheHourOfAHoliday) {
    struct Case {
        int32_t hour, minute;
        bool tip;
    };
    // The hour runs from 20:00 to 21:00. At 19:30 the tip must come at once; at 20:15 it must stay
    // away until the clock is moved on.
    for (const Case c : {Case{19, 30, true}, Case{20, 15, false}}) {
        SCOPED_TRACE(c.hour);
        // The second case gets a new set-up within the same test. The services object is kept, so
        // its answers are given again for each pass.
        Clean();
        SetUp();
        services.holidays = {{"20240316", "1"}};
        At(2024, 3, 16, c.hour, c.minute);
        // With the check already passed as a minor, the flow goes on to the time rule instead of
        // asking for a name and number.
        AppData::Instance()->isPassAntiAddictionSystem = true;
        AppData::Instance()->isAdult = false;
        RunFlow();
        EXPECT_TRUE(AntiAddictionManager::Instance()->isHoliday);
        // Until tells whether the dialog appeared within its limit, so the 20:15 case has to wait
        // the limit out and return false.
        ASSERT_EQ(Until([this] { return DialogShown(); }, 30), c.tip);
        if (!c.tip) {
            // At 21:00 the hour is over: the tip comes once, while playing.
            engine::Clock::Advance(45 * 60);
            // 20:15 plus 45 times 60 seconds reaches 21:00, and the frames give the manager the
            // chance to notice it.
            Frames(3);
            EXPECT_TRUE(DialogShown());
            EXPECT_TRUE(AntiAddictionManager::Instance()->isShowHealthTip);
            continue;
        }
        auto* dlg = ui->GetLayer<AntiAddictionDlg>();
        EXPECT_EQ(dlg->dlgEnum, AntiAddictionDlgEnum::HealthTip);
        // The text may come later than the dialog, since the next day to play has to be asked from
        // the holiday service.
        ASSERT_TRUE(Until([dlg] { return dlg->healthExplainText && !dlg->healthExplainText->text().empty(); }));
        // The day named is the 16th itself: it is a holiday, and at 19:30 its hour still lies
        // ahead.
        EXPECT_EQ(dlg->healthExplainText->text(),
                  "【健康系统】您今日的游戏时间已经很长了，根据健康系统规则，您在一段时间内无法登录游戏。"
                  "您下次可登录的时间为2024/3/16日20时0分，请合理安排游戏时间。");
    }
}

TEST_F(AntiAddiction, AfterTwentyTheTipSearchesFromTomorrow) {
    // The 17th is passed over because of its "0", and the 18th is taken.
    services.holidays = {{"20240317", "0"}, {"20240318", "2"}};
    At(2024, 3, 16, 20, 30);
    // Opened directly, without the start-up flow, so the list of dates asked for holds just those
    // of the search.
    AntiAddictionManager::Instance()->ShowAntiAddictionDlg(AntiAddictionDlgEnum::HealthTip);
    ASSERT_TRUE(Until([this] { return DialogShown(); }, 30));
    auto* dlg = ui->GetLayer<AntiAddictionDlg>();
    ASSERT_TRUE(Until([dlg] { return dlg->healthExplainText && !dlg->healthExplainText->text().empty(); }));
    EXPECT_EQ(dlg->healthExplainText->text(), AntiAddictionDlg::HealthTipText(DateTime(2024, 3, 18)));
    // The 16th is not asked for: at 20:30 its hour has already begun, so the search starts with
    // the next day and stops at the first holiday.
    EXPECT_EQ(services.Get(services.holidayAsks), (std::vector<std::string>{"20240317", "20240318"}));
}

TEST_F(AntiAddiction, TheFormPassesAnAdultWithTwentyDiamondsAndRefusesABadNumber) {
    At(2024, 3, 16, 10, 0);
    AntiAddictionManager::Instance()->ShowAntiAddictionDlg(AntiAddictionDlgEnum::Authentication);
    ASSERT_TRUE(Until([this] { return DialogShown(); }, 30));
    auto* dlg = ui->GetLayer<AntiAddictionDlg>();
    ASSERT_NE(dlg->numInput.get(), nullptr);
    ASSERT_NE(dlg->successPanel.get(), nullptr);
    EXPECT_FALSE(dlg->successPanel->activeSelf());

    // This number fails on its check digit, so the form refuses it by itself and the service sees
    // no request.
    dlg->numInput->SetText("110105199003070051");
    dlg->OnAuthenticationBtClick();
    Frames(2);
    EXPECT_EQ(Notice(), "身份证错误，请重新输入");
    EXPECT_TRUE(services.Get(services.checks).empty());

    // Read before the accepted attempt, so the reward is checked as a difference and does not
    // depend on the starting balance.
    const int32_t diamonds = AppData::Instance()->diamond;
    dlg->nameInput->SetText("张三");
    dlg->numInput->SetText(kAdultId);
    dlg->OnAuthenticationBtClick();
    // The button is off as soon as the click returns, before any frame, so a second tap cannot
    // start another check while the first is running.
    EXPECT_FALSE(dlg->authenticationBt->interactable());
    ASSERT_TRUE(Until([this] { return ui->IsShowLayer<WaitDlg>(); }, 30));
    auto* wait = ui->GetLayer<WaitDlg>();
    ASSERT_TRUE(wait && wait->tipText);
    EXPECT_EQ(wait->tipText->text(), "网络连接中...");
    // The waiting dialog must have been seen before the answer is awaited; only then does the next
    // line prove that it was closed again.
    ASSERT_TRUE(Until([this] { return !successes.empty(); }));
    EXPECT_TRUE(Until([this] { return !ui->IsShowLayer<WaitDlg>(); }, 30));
    // The second value is the adult flag, worked out here from a birth date in 1949.
    EXPECT_EQ(successes, (std::vector<std::pair<bool, bool>>{{false, true}}));
    EXPECT_TRUE(dlg->successPanel->activeSelf());
    EXPECT_FALSE(dlg->inputPanel->activeSelf());
    EXPECT_EQ(AppData::Instance()->diamond, diamonds + 20);
    EXPECT_EQ(engine::Log::Count("DoStatisticsEvent:Real_Authentication,通过用户数"), 1u);
}

// The limit is the 18th birthday itself: someone born on 2010-03-15 is an adult on 2028-03-15, but
// not one second before that day begins. The time is passed in, so no clock has to be set.
TEST_F(AntiAddiction, TheAdultRuleCountsFromTheBirthDate) {
    const struct {
        const char* id;
        DateTime now;
        bool adult;
    } cases[] = {
        {kMinorId, DateTime(2028, 3, 15), true},
        {kMinorId, DateTime(2028, 3, 14, 23, 59, 59), false},
        {kAdultId, DateTime(2024, 3, 16), true},
    };
    for (const auto& c : cases) EXPECT_EQ(AntiAddictionDlg::IsAdult(c.id, c.now), c.adult) << c.id;
}

}  // namespace
