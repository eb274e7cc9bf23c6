#pragma once
// The game clock: network time read once at start plus the real time since,
// the day and exit time kept in the preferences, the seconds spent away, a
// new-day check every 60 s of game time, named countdown timers and delayed
// or repeated calls.
//
// The time address is the setting "time_url"; the setting "offline" = "true"
// or an empty address uses the local clock at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/Callback.h"
#include "game/core/DateTime.h"
#include "game/core/MonoSingleton.h"

namespace engine {
struct HttpResponse;
}

namespace game {

class TimeManager : public MonoSingleton<TimeManager> {
public:
    static constexpr int32_t kTimeOutMs = 3000;

    class TimerData {
    public:
        float totalTimer = 0;
        float timer = 0;
        bool isFinish = false;
        bool isPause = false;
        std::vector<Callback<void()>> onFinish;
        std::vector<Callback<void(float)>> onUpdateCallBack;
        std::string timerName;
        bool ignoreTimeScale = false;

        void SetUpdate(Callback<void(float)> callback);
        void DelUpdate(const Callback<void(float)>& callback);
        void SetFinish(Callback<void()> callback);
        void DelFinish(const Callback<void()>& callback);
        // Resets the settings as BeginTimer does; the elapsed time stays.
        void SetTimer(float countdown, Callback<void()> finish, const std::string& name, bool ignoreScale);
        // Sets the elapsed time.
        void SetTimer(float elapsed) { timer = elapsed; }
        // Finish callbacks first, then progress (1 for a finishing timer).
        void UpdateTimer(float deltaTime);
    };

    // Network time, new-day check and "UpdateOfflineTime"; once per run.
    void Init();
    bool IsInit() const { return mIsInit; }

    // The game's "now".
    DateTime CurNetTime();
    // Seconds from the stored exit time to CurNetTime (negative if the clock went back).
    double OfflineSeconds();

    // Whole seconds from 1970-01-01 00:00 to `dateTime`, on the same clock.
    static int64_t DateTimeToUnixTime(const DateTime& dateTime);
    // 1970-01-01 00:00 local plus the seconds; throws std::out_of_range for a negative value.
    static DateTime UnixTimeToDateTime(int64_t timestamp);

    // Calls `method` after `delay` s of game time, `loopCount` times `interval` s
    // apart (-1: for ever). It cannot be cancelled; it stops with this component.
    void InvokeMethod(Callback<void()> method, float delay = 0, float interval = 0, int32_t loopCount = 1);

    std::shared_ptr<TimerData> BeginTimer(float countdown, Callback<void()> onFinish = nullptr,
                                          const std::string& timerName = "", bool ignoreTimeScale = false);
    void ClearTimer(const std::string& timerName = "");
    void PauseTimer(const std::string& timerName = "");
    void ResumeTimer(const std::string& timerName = "");
    std::shared_ptr<TimerData> GetTimer(const std::string& timerName);
    void ClearAllTimer() { timerList.clear(); }
    const std::vector<std::shared_ptr<TimerData>>& Timers() const { return timerList; }

    // The time a reply's "Date" headers give, as local time; the empty value when none parses.
    static DateTime DateFromResponse(const engine::HttpResponse& response);
    // A "Date" header value as local time; the empty value when it does not parse.
    static DateTime ConvertDateHeader(const std::string& value);

    // Stored values, for tests and tools.
    int64_t DateTick() const { return dateTick; }
    int64_t LastExitTime() const { return lastExitTime; }
    const DateTime& BaseNetTime() const { return baseNetTime; }

    // Raises "NewDay" now when the clock has passed midnight since the last
    // check (otherwise a day change is seen within a minute); true when it did.
    bool CheckNewDayNow();

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

private:
    DateTime GetNetTime();
    void ReadStored();
    void CheckNewDay(const DateTime& curTime);
    void SaveDate();
    engine::Routine InvokeRoutine(Callback<void()> method, float delay, float interval, int32_t loopCount);

    DateTime baseNetTime;
    float baseGameStartTime = 0;
    float timer = 0;
    int64_t dateTick = 0;
    int64_t lastExitTime = 0;
    bool mIsInit = false;
    float lastUpdateTime = 0;
    int64_t timerCount = 0;
    std::vector<std::shared_ptr<TimerData>> timerList;
};

}  // namespace game
