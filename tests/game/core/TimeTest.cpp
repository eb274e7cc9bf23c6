/*
 * Checks the date type, the conversions between date headers, Unix time and local time, and the
 * time manager built on them. The plain tests set the time zone themselves and work on fixed
 * dates. The Clock tests run on the economy fixture's controlled clock: Init takes a base time
 * from a small local HTTP server or from the local clock, compares it with the day and exit time
 * in the preferences, and raises events that the fixture records. Frames and Run then move game
 * time on, which drives the minute check, delayed calls and timers.
 */
#include "CoreTestUtil.h"
#include "EconomyTestUtil.h"

#include <httplib.h>

#include <thread>

#include "engine/net/Http.h"
#include "engine/storage/Preferences.h"
#include "game/core/DateTime.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"

using namespace game;
using engine::Log;
using engine::Preferences;

namespace {

// A time site on 127.0.0.1 that answers with a fixed Date header.
class TimeSite {
public:
    // Binding comes before the thread starts, so the port is known as soon as the constructor
    // ends. The wait for is_running makes sure that the server is listening before a test sends
    // its request. The handler keeps this, so the object must stay where it is.
    explicit TimeSite(std::string date) : mDate(std::move(date)) {
        mServer.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", mDate);
            res.set_content("ok", "text/plain");
        });
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return, and only then can join() end. Destroying the thread
    // without joining it would terminate the process.
    ~TimeSite() {
        mServer.stop();
        mThread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/"; }

private:
    std::string mDate;
    httplib::Server mServer;
    int mPort = 0;
    std::thread mThread;
};

// On the shipped tables: a new day resets what the game manager keeps, and
// the game cannot run without its tables.
class Clock : public core_test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The handlers are added before a test calls Init, because Init itself raises these
        // events. Both write to one list, so a test can check their order as well.
        EventManager::Instance()->AddEvent("NewDay", this, &Clock::OnNewDay);
        EventManager::Instance()->AddEvent("UpdateOfflineTime", this, &Clock::OnOffline);
    }
    void OnNewDay() { events.push_back("NewDay"); }
    void OnOffline(double s) {
        events.push_back("UpdateOfflineTime");
        offline = s;
    }
    TimeManager* tm() { return TimeManager::Instance(); }

    std::vector<std::string> events;
    double offline = 0;
};

}  // namespace

TEST(DateTimeTest, FieldsTicksAndLocalConversion) {
    // In POSIX time zone strings the sign is reversed: CST-8 lies eight hours east of Greenwich,
    // which prints as +08:00.
    core_test::SetTimeZone("CST-8");
    DateTime d(2024, 2, 29, 23, 59, 58, DateTimeKind::Utc);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.GetDayOfWeek(), DayOfWeek::Thursday);
    // 2024 is a leap year, so two seconds after 23:59:58 on 29 February it is 1 March.
    EXPECT_EQ(d.AddSeconds(2).ToString("yyyy-MM-dd HH:mm:ss"), "2024-03-01 00:00:00");
    EXPECT_EQ(d.ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss zzz"), "2024-03-01 07:59:58 +08:00");
    EXPECT_EQ(d.ToLocalTime().ToUniversalTime(), d);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(d.Date().ToString(), "2024/2/29 0:00:00");
    EXPECT_EQ(DateTime(2023, 2, 29).Ticks(), 0);  // not a date: the empty value
}

TEST(DateTimeTest, StorageTextRoundTripsInRecords) {
    struct Rec {
        DateTime when;
        void VisitFields(engine::Visitor& v) { v("when", when); }
    };
    Rec r{DateTime(2024, 3, 10, 12, 0, 0, DateTimeKind::Local).AddTicks(1234567)};
    engine::Json j = engine::WriteFields(r);
    // A tick is 100 nanoseconds, so 1234567 ticks are the .1234567 seconds in the text. The text
    // carries no offset, and it is read back as local time.
    EXPECT_EQ(j["when"], "2024-03-10T12:00:00.1234567");
    Rec back;
    EXPECT_TRUE(engine::ReadFields(j, back).empty());
    EXPECT_EQ(back.when, r.when);
    EXPECT_EQ(back.when.Kind(), DateTimeKind::Local);
    EXPECT_FALSE(engine::ReadFields(engine::Json{{"when", "yesterday"}}, back).empty());
}

TEST(DateTimeTest, DateHeadersParseToLocalTime) {
    core_test::SetTimeZone("CST-8");
    struct Case {
        const char* header;
        const char* local;  // empty: the empty value
    };
    // Headers with a zone are moved to UTC+8: 08:12:31 GMT becomes 16:12:31, while 12:00 at
    // GMT+0800 stays 12:00. The text without a zone is taken as local time already.
    const Case cases[] = {
        {"Tue, 15 Nov 1994 08:12:31 GMT", "1994-11-15 16:12:31"},
        {"Sun, 10 Mar 2024 04:00:00 +0000", "2024-03-10 12:00:00"},
        {"Sun, 10 Mar 2024 12:00:00 GMT+0800", "2024-03-10 12:00:00"},
        {"Mon, 10 Mar 2024 04:00:00 GMT", ""},  // the wrong day of the week
        {"2024-03-10 09:30:00", "2024-03-10 09:30:00"},
        {"not a date", ""},
    };
    for (const auto& c : cases) {
        DateTime d = TimeManager::ConvertDateHeader(c.header);
        if (*c.local) EXPECT_EQ(d.ToString("yyyy-MM-dd HH:mm:ss"), c.local) << c.header;
        else EXPECT_EQ(d.Year(), 1) << c.header;
    }
}

TEST(DateTimeTest, UnixConversionsUseTheLocalClock) {
    core_test::SetTimeZone("CST-8");
    // Noon here is 04:00 UTC, which is Unix time 1710043200. The conversion gives 28800 more than
    // that, so its result is not a plain Unix time and should only go back through
    // UnixTimeToDateTime.
    DateTime local = DateTime(2024, 3, 10, 12, 0, 0, DateTimeKind::Local);
    // Unix time plus the local offset of 8 hours.
    EXPECT_EQ(TimeManager::DateTimeToUnixTime(local), 1710043200 + 8 * 3600);
    EXPECT_EQ(TimeManager::UnixTimeToDateTime(1710043200 + 8 * 3600), local);
    EXPECT_THROW(TimeManager::UnixTimeToDateTime(-1), std::out_of_range);
}

TEST_F(Clock, ANetworkTimeFromTheDateHeaderBecomesTheBase) {
    TimeSite site("Sun, 10 Mar 2024 06:00:00 GMT");  // 14:00 in Shanghai, two hours ahead of the local clock
    engine::Settings::Set("offline", "false");
    engine::Settings::Set("time_url", site.Url());
    tm()->Init();
    EXPECT_TRUE(Log::Contains("pattern != null"));
    EXPECT_TRUE(Log::Contains("timeNow:2024/3/10 14:00:00"));
    // Ten frames of half a second move the network time on by five seconds from its base of
    // 14:00:00.
    Frames(10, 0.5f);
    EXPECT_EQ(tm()->CurNetTime().ToString("HH:mm:ss"), "14:00:05");
}

TEST_F(Clock, AFailedRequestFallsBackToTheLocalClockWithItsLog) {
    // A port nothing listens on.
    engine::Settings::Set("offline", "false");
    engine::Settings::Set("time_url", "http://127.0.0.1:1/");
    tm()->Init();
    EXPECT_TRUE(Log::Contains("获取网络时间错误:"));
    EXPECT_TRUE(Log::Contains("time:2024/3/10 12:00:00"));
    EXPECT_EQ(tm()->BaseNetTime().ToString(), "2024/3/10 12:00:00");
}

TEST_F(Clock, PlayingOfflineUsesTheLocalClockWithoutAnError) {
    engine::Settings::Set("offline", "true");
    engine::Settings::Set("time_url", "http://127.0.0.1:1/");
    tm()->Init();
    EXPECT_EQ(tm()->BaseNetTime().ToString(), "2024/3/10 12:00:00");
    for (const auto& line : Log::Lines()) EXPECT_LT(line.level, engine::LogLevel::Warn) << line.text;
}

TEST_F(Clock, TheFirstRunRaisesNewDayBeforeTheWholeOfflineSpan) {
    tm()->Init();
    EXPECT_EQ(events, (std::vector<std::string>{"NewDay", "UpdateOfflineTime"}));
    // No exit time yet: the span from the start of year 1.
    EXPECT_NEAR(offline, (DateTime(2024, 3, 10, 12, 0, 0) - DateTime()).TotalSeconds(), 1.0);
    // The stored tick is midnight of the current day and not the moment of the start, so later
    // starts on the same day compare equal.
    EXPECT_EQ(Preferences::GetString("dateTick"), std::to_string(DateTime(2024, 3, 10).Ticks()));
    tm()->Init();  // once per run
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Clock, AClockSetBackKeepsTheStoredDayAndGivesNegativeOfflineTime) {
    // The stored day is 11 March while the clock says 10 March, 12:00. No new day is raised, and
    // the offline time is noon minus 09:00 of the next day, which is -21 hours.
    Preferences::SetString("dateTick", std::to_string(DateTime(2024, 3, 11).Ticks()));
    Preferences::SetString("lastExitTime", std::to_string(DateTime(2024, 3, 11, 9, 0, 0).Ticks()));
    tm()->Init();
    EXPECT_EQ(events, (std::vector<std::string>{"UpdateOfflineTime"}));
    EXPECT_LT(offline, 0);
    EXPECT_EQ(tm()->DateTick(), DateTime(2024, 3, 11).Ticks());
}

TEST_F(Clock, ADayChangeIsFoundAtTheNextMinuteCheckOfGameTime) {
    engine::Clock::SetManual(engine::WallClock::from_time_t(1710086390));  // 23:59:50 in Shanghai
    tm()->Init();
    // Init has already raised its own events, so they are dropped to leave only what the minute
    // check adds.
    events.clear();
    // Half a minute from 23:59:50 reaches 00:00:20. The day has changed by then, but the check
    // falls due only after 60 seconds of game time, within the second run.
    Run(30, 0.5f);  // past midnight, before the minute's check
    EXPECT_TRUE(events.empty());
    Run(30, 0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"NewDay"}));
}

TEST_F(Clock, FocusLossStoresTheExitTimeAndReturnReportsTheTimeAway) {
    tm()->Init();
    engine::World::Get().SetFocus(false);
    EXPECT_EQ(Preferences::GetString("lastExitTime"), std::to_string(tm()->CurNetTime().Ticks()));
    // Moves the clock without running frames, so the 120 seconds reported on return come from the
    // stored exit time and not from game time.
    engine::Clock::Advance(120);
    engine::World::Get().SetFocus(true);
    EXPECT_NEAR(offline, 120, 0.5);
}

TEST_F(Clock, InvokeMethodCallsAfterTheDelayAndThenEveryInterval) {
    std::vector<double> at;
    // The numbers are a delay of 1 second, an interval of 2 and a count of 3, giving calls at 1, 3
    // and 5. The run lasts 8 seconds, so a fourth call at 7 would show up.
    tm()->InvokeMethod([&] { at.push_back(engine::Time::timeAsDouble()); }, 1, 2, 3);
    Run(8, 0.25f);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 1, 1e-3);
    EXPECT_NEAR(at[1], 3, 1e-3);
    EXPECT_NEAR(at[2], 5, 1e-3);
}

TEST_F(Clock, ATimerFinishesBeforeItReportsFullProgress) {
    std::vector<std::string> seen;
    auto t = tm()->BeginTimer(1.0f, [&] { seen.push_back("finish"); }, "build");
    t->SetUpdate([&](float p) { seen.push_back(std::to_string(static_cast<int>(p * 100))); });
    Run(1.0, 0.5f);
    // The first step reports half of the one second. The second step reaches the end, where the
    // finish callback runs ahead of the last update.
    EXPECT_EQ(seen, (std::vector<std::string>{"50", "finish", "100"}));
    EXPECT_EQ(tm()->GetTimer("build"), nullptr);
}

TEST_F(Clock, TimersPauseResumeAndKeepTheirElapsedTimeWhenBegunAgain) {
    float progress = -1;
    auto t = tm()->BeginTimer(4.0f, nullptr, "t");
    t->SetUpdate([&](float p) { progress = p; });
    Run(1, 0.5f);
    tm()->PauseTimer("t");
    // Progress is put back to a value that no timer reports, so an update during the pause would
    // be noticed.
    progress = -1;
    Run(1, 0.5f);
    EXPECT_EQ(progress, -1);  // a paused timer reports nothing
    tm()->ResumeTimer("t");
    tm()->ResumeTimer("nope");
    EXPECT_TRUE(Log::Contains("计时器不存在:nope"));
    // Beginning a timer under a name in use returns the same object with the new length. The
    // second it had run before the pause is kept, so 1 of the new 2 seconds has already passed.
    auto again = tm()->BeginTimer(2.0f, nullptr, "t");
    EXPECT_EQ(again, t);
    EXPECT_EQ(tm()->Timers().size(), 1u);
    EXPECT_FLOAT_EQ(again->timer, 1.0f);
    auto zero = tm()->BeginTimer(0.0f);
    // A timer begun without a name gets a generated one of 32 characters. With a length of zero it
    // still needs a frame to finish.
    EXPECT_EQ(zero->timerName.size(), 32u);
    Frames(1);
    EXPECT_TRUE(zero->isFinish);
}

TEST_F(Clock, TimersAdvanceLastToFirstAndOneStartedDuringTheWalkWaits) {
    std::vector<std::string> order;
    std::shared_ptr<TimeManager::TimerData> late;
    tm()->BeginTimer(0.1f, [&] { order.push_back("a"); }, "a");
    tm()->BeginTimer(0.1f, [&] {
        order.push_back("b");
        // Started while the timers are being walked from last to first, this one is not reached in
        // that walk. Even with a length of zero it finishes on the next frame, after b and a.
        late = tm()->BeginTimer(0.0f, [&] { order.push_back("late"); }, "late");
    }, "b");
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "late"}));
}
