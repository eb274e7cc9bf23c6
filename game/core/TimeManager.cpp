/*
 * Keeps the game's clock as a base time plus the real seconds since that base was taken, and
 * advances countdown timers from the frame update. Awake loads the stored day and exit ticks; Init
 * then fetches the base, runs the day check and announces the time away. The periodic check, focus
 * and quit take "now" from CurNetTime, and the day check and the exit time share SaveDate, which
 * writes both values together. Timers live in one list of shared pointers, are looked up by name,
 * and may be added or removed by callbacks while the list is walked.
 */
#include "game/core/TimeManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/storage/Preferences.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/StringEncrypt.h"

namespace game {

ENGINE_REGISTER_CLASS(TimeManager);

namespace {

constexpr const char* kDateTickKey = "dateTick";
constexpr const char* kLastExitKey = "lastExitTime";

// The whole text must be a number. from_chars stops without an error at the "x" of "12x", so the
// end position is compared as well; such a text is logged and read as 0.
int64_t ReadTicks(const std::string& key, const std::string& def) {
    std::string text = engine::Preferences::GetString(key, def);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("preference \"" + key + "\" is not a tick count: \"" + text + "\"; 0 is used");
        return 0;
    }
    return value;
}

}  // namespace

// ---- TimerData ----

void TimeManager::TimerData::SetUpdate(Callback<void(float)> callback) {
    // Empty callbacks are dropped here because UpdateTimer calls each entry without testing it.
    if (callback) onUpdateCallBack.push_back(std::move(callback));
}

// Searches from the back, so of several equal callbacks the one added last goes. A reverse
// iterator's base() lies one past its element: for a match at index 2 it.base() is index 3, and
// std::next(it).base() is the index 2 that erase needs.
void TimeManager::TimerData::DelUpdate(const Callback<void(float)>& callback) {
    auto it = std::find(onUpdateCallBack.rbegin(), onUpdateCallBack.rend(), callback);
    if (it != onUpdateCallBack.rend()) onUpdateCallBack.erase(std::next(it).base());
}

void TimeManager::TimerData::SetFinish(Callback<void()> callback) {
    if (callback) onFinish.push_back(std::move(callback));
}

void TimeManager::TimerData::DelFinish(const Callback<void()>& callback) {
    auto it = std::find(onFinish.rbegin(), onFinish.rend(), callback);
    if (it != onFinish.rend()) onFinish.erase(std::next(it).base());
}

// Both callback lists are emptied, so progress callbacks have to be registered again after this
// call.
void TimeManager::TimerData::SetTimer(float countdown, Callback<void()> finish, const std::string& name,
                                      bool ignoreScale) {
    totalTimer = countdown;
    isFinish = false;
    isPause = false;
    onFinish.clear();
    if (finish) onFinish.push_back(std::move(finish));
    onUpdateCallBack.clear();
    timerName = name;
    ignoreTimeScale = ignoreScale;
}

void TimeManager::TimerData::UpdateTimer(float deltaTime) {
    if (isPause) return;
    timer += deltaTime;
    if (timer >= totalTimer) {
        // Set before the callbacks run, so one that sets up this timer again with SetTimer clears
        // the flag and Update keeps the timer listed.
        isFinish = true;
        // Clamped so that progress cannot pass 1: 0.9 s of 1 s plus a step of 0.2 s would
        // otherwise report 1.1.
        timer = totalTimer;
        auto finish = onFinish;  // callbacks may change the list
        for (auto& f : finish) f();
    }
    // A countdown of 0 s reports full progress rather than 0 / 0.
    float progress = totalTimer > 0 ? timer / totalTimer : 1.0f;
    // Copied for the same reason as the finish list, and only after the finish callbacks, so that
    // their changes to it already count.
    auto updates = onUpdateCallBack;
    for (auto& u : updates) u(progress);
}

// ---- TimeManager ----

void TimeManager::Awake() {
    MonoSingleton<TimeManager>::Awake();
    // Read at creation, so that focus, quit and the day check before Init
    // work on the stored values rather than on zeros.
    ReadStored();
    // Without this the first Update would hand all the time since start-up to timers that ignore
    // the time scale.
    lastUpdateTime = engine::Time::realtimeSinceStartup();
}

void TimeManager::ReadStored() {
    // With no stored day dateTick keeps its present value, while a missing exit time is read as 0.
    if (engine::Preferences::HasKey(kDateTickKey)) dateTick = ReadTicks(kDateTickKey, "0");
    lastExitTime = ReadTicks(kLastExitKey, "0");
}

void TimeManager::Init() {
    if (mIsInit) return;
    ReadStored();
    baseNetTime = GetNetTime();
    // Read after GetNetTime has returned, so that base time and real-time mark belong to the same
    // moment; CurNetTime relies on the pair.
    baseGameStartTime = engine::Time::realtimeSinceStartup();
    CheckNewDay(baseNetTime);
    // Set after the day check and before the event below: "NewDay" listeners called from Init
    // still see IsInit() false, "UpdateOfflineTime" listeners see it true.
    mIsInit = true;
    // Moved forward again so that the real time spent in Init does not reach the timers as one
    // large step.
    lastUpdateTime = engine::Time::realtimeSinceStartup();
    EventManager::Instance()->TriggerEvent("UpdateOfflineTime", OfflineSeconds());
    engine::Log::Info("curnettime:" + CurNetTime().ToString());
    GameMgr::Instance()->recodeShowGoodsTime = CurNetTime();
}

// Chooses the pattern from the text. "Sun, 06 Nov 1994 08:49:37 GMT+0800" contains "+0", so "GMT"
// is cut out and the offset pattern reads "+0800"; with a plain "GMT" at the end the literal
// pattern is used. Text with neither mark goes to the general parser, whose result is not
// converted to local time here.
DateTime TimeManager::ConvertDateHeader(const std::string& value) {
    std::string text = value;
    std::string pattern;
    if (text.find("+0") != std::string::npos) {
        for (size_t at; (at = text.find("GMT")) != std::string::npos;) text.erase(at, 3);
        pattern = "ddd, dd MMM yyyy HH':'mm':'ss zzz";
    }
    std::string upper = text;
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper.find("GMT") != std::string::npos) pattern = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    std::optional<DateTime> parsed;
    if (!pattern.empty()) {
        engine::Log::Info("pattern != null");
        parsed = DateTime::ParseExact(text, pattern, true);
        if (parsed) parsed = parsed->ToLocalTime();
    } else {
        parsed = DateTime::Parse(text);
    }
    return parsed.value_or(DateTime());
}

DateTime TimeManager::DateFromResponse(const engine::HttpResponse& response) {
    DateTime result;
    for (const auto& [name, value] : response.headers) {
        if (name != "Date") continue;
        result = ConvertDateHeader(value);
        engine::Log::Info("timeNow:" + result.ToString());
    }
    return result;
}

// Sends the request synchronously, so the caller waits for the reply or the time-out of 3000 ms. A
// missing address and a failed request both end in the local clock, with the reason logged as an
// error.
DateTime TimeManager::GetNetTime() {
    std::string url = engine::Settings::Get("time_url");
    std::string failure;
    if (engine::Settings::GetBool("offline", false)) {
        // Asked for: nothing went wrong, so it is no error.
        engine::Log::Info("offline: the network time is not requested; time:" + DateTime::Now().ToString());
        return DateTime::Now();
    }
    if (url.empty()) failure = "no time address (setting \"time_url\")";
    if (failure.empty()) {
        engine::HttpRequest request;
        request.method = "GET";
        request.url = url;
        request.timeoutMs = kTimeOutMs;
        engine::HttpResponse response = engine::Http::Send(request);
        if (!response.Failed()) return DateFromResponse(response);
        failure = response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error;
    }
    engine::Log::Error("获取网络时间错误:" + failure);
    engine::Log::Info("time:" + DateTime::Now().ToString());
    return DateTime::Now();
}

// A base in year 1 counts as not set, so this also works before Init. Example: a base of 12:00:00
// taken at 5 s of real time gives 12:01:00 at 65 s.
DateTime TimeManager::CurNetTime() {
    float real = engine::Time::realtimeSinceStartup();
    if (baseNetTime.Year() == 1) {
        // The base is the local clock now, so the time since start-up is
        // already in it and must not be added a second time.
        baseNetTime = DateTime::Now();
        baseGameStartTime = real;
    }
    return baseNetTime.AddSeconds(static_cast<double>(real) - static_cast<double>(baseGameStartTime));
}

// With no stored exit time lastExitTime is 0, so the result spans all the time since tick 0;
// listeners must expect such a large value on a first run.
double TimeManager::OfflineSeconds() { return (CurNetTime() - DateTime(lastExitTime)).TotalSeconds(); }

int64_t TimeManager::DateTimeToUnixTime(const DateTime& dateTime) {
    // Integer division drops the fraction: 1.9 s after the epoch gives 1.
    return (dateTime.Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
}

DateTime TimeManager::UnixTimeToDateTime(int64_t timestamp) {
    if (timestamp < 0) throw std::out_of_range("timestamp is out of range");
    return DateTime(1970, 1, 1, DateTimeKind::Local).AddTicks(timestamp * DateTime::TicksPerSecond);
}

// dateTick holds the midnight of the last day seen. At 23:59 of that day the date is equal and
// nothing happens; at 00:01 of the next it is greater and "NewDay" is raised. Several days away
// raise it once, and a clock set back raises nothing.
void TimeManager::CheckNewDay(const DateTime& curTime) {
    DateTime day = curTime.Date();
    if (day <= DateTime(dateTick)) return;
    // Stored before the event, so a listener that calls CheckNewDayNow does not raise "NewDay"
    // again.
    dateTick = day.Ticks();
    EventManager::Instance()->TriggerEvent("NewDay");
    SaveDate();
}

bool TimeManager::CheckNewDayNow() {
    const int64_t before = dateTick;
    CheckNewDay(CurNetTime());
    return dateTick != before;
}

// Writes both values whichever one changed, so the stored ones must have been read before the
// first call, or a zero would overwrite them.
void TimeManager::SaveDate() {
    engine::Preferences::SetString(kDateTickKey, std::to_string(dateTick));
    engine::Preferences::SetString(kLastExitKey, std::to_string(lastExitTime));
    engine::Preferences::Save();
}

void TimeManager::Update() {
    timer += engine::Time::deltaTime();
    if (timer >= 60) {
        CheckNewDay(CurNetTime());
        // Subtracting keeps the remainder: 60.4 s leaves 0.4 s towards the next check.
        timer -= 60;
    }
    float real = engine::Time::realtimeSinceStartup();
    float realStep = real - lastUpdateTime;
    lastUpdateTime = real;
    // Last to first. Callees may add or remove timers meanwhile: one added
    // is first advanced next frame, one removed before its turn is skipped.
    std::erase(timerList, nullptr);
    // The copy also holds a reference to each timer, so one that a callback removes stays alive
    // until the walk ends.
    const std::vector<std::shared_ptr<TimerData>> walk = timerList;
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        const std::shared_ptr<TimerData>& t = *it;
        if (std::find(timerList.begin(), timerList.end(), t) == timerList.end()) continue;
        t->UpdateTimer(t->ignoreTimeScale ? realStep : engine::Time::deltaTime());
        if (t->isFinish) std::erase(timerList, t);
    }
}

void TimeManager::OnApplicationFocus(bool focus) {
    // No exit time is kept for a start-up stopped for want of its tables.
    if (ConfigManager::LoadFailed()) return;
    if (focus) {
        EventManager::Instance()->TriggerEvent("UpdateOfflineTime", OfflineSeconds());
        return;
    }
    // Gaining focus only reports the time away; the exit time moves when focus is lost or the game
    // quits.
    lastExitTime = CurNetTime().Ticks();
    SaveDate();
}

void TimeManager::OnApplicationQuit() {
    if (ConfigManager::LoadFailed()) return;
    lastExitTime = CurNetTime().Ticks();
    SaveDate();
}

void TimeManager::InvokeMethod(Callback<void()> method, float delay, float interval, int32_t loopCount) {
    StartCoroutine(InvokeRoutine(std::move(method), delay, interval, loopCount));
}

// The parameters are taken by value because the routine outlives the call that started it. A delay
// of 1, an interval of 2 and a count of 3 call the method at about 1, 3 and 5 s. A count of 0, or
// a negative one other than -1, calls nothing.
engine::Routine TimeManager::InvokeRoutine(Callback<void()> method, float delay, float interval, int32_t loopCount) {
    co_yield engine::WaitForSeconds(delay);
    if (loopCount == -1) {
        while (true) {
            if (method) method();
            co_yield engine::WaitForSeconds(interval);
        }
    }
    for (int32_t i = 0; i < loopCount; ++i) {
        if (method) method();
        co_yield engine::WaitForSeconds(interval);
    }
}

std::shared_ptr<TimeManager::TimerData> TimeManager::BeginTimer(float countdown, Callback<void()> onFinish,
                                                                const std::string& timerName, bool ignoreTimeScale) {
    std::string name = timerName;
    if (name.empty()) {
        float seed = static_cast<float>(DateTime::Now().Ticks()) + engine::Random::value();
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, seed);
        // timerCount rises with each call, so the hashed text differs even between two nameless
        // timers started at the same tick.
        name = StringEncrypt::MD5(std::to_string(timerCount) + std::string(buf, res.ptr));
    }
    ++timerCount;
    std::shared_ptr<TimerData> t = GetTimer(name);
    bool listed = static_cast<bool>(t);
    if (!t) t = std::make_shared<TimerData>();
    // A name already listed reuses its object: earlier holders of the pointer see the new
    // settings, and the list keeps one entry per name.
    t->SetTimer(countdown, std::move(onFinish), name, ignoreTimeScale);
    if (!listed) timerList.push_back(t);
    return t;
}

std::shared_ptr<TimeManager::TimerData> TimeManager::GetTimer(const std::string& timerName) {
    if (timerName.empty()) return nullptr;
    for (const auto& t : timerList)
        if (t && t->timerName == timerName) return t;
    return nullptr;
}

void TimeManager::ClearTimer(const std::string& timerName) {
    if (timerName.empty()) return;
    auto it = std::find_if(timerList.begin(), timerList.end(),
                           [&](const std::shared_ptr<TimerData>& t) { return t && t->timerName == timerName; });
    // Only the list's reference goes and no finish callback runs. A holder may keep the object,
    // but Update no longer advances it.
    if (it != timerList.end()) timerList.erase(it);
}

void TimeManager::PauseTimer(const std::string& timerName) {
    auto t = GetTimer(timerName);
    if (!t) return;
    engine::Log::Info("计时器暂停:" + timerName);
    // Time spent paused is not made up on resuming, since each step covers one frame only, also
    // for timers on real time.
    t->isPause = true;
}

void TimeManager::ResumeTimer(const std::string& timerName) {
    auto t = GetTimer(timerName);
    if (!t) {
        engine::Log::Info("计时器不存在:" + timerName);
        return;
    }
    engine::Log::Info("计时器恢复:" + timerName);
    t->isPause = false;
}

}  // namespace game
