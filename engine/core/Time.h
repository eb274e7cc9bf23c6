#pragma once
// Frame time and the wall clock. The frame loop is stepped by its host; the
// wall clock is the system clock for a person playing and a manual clock for
// tests and scripts, which moves with the frames and with explicit jumps.

#include <chrono>
#include <cstdint>

namespace engine {

using WallClock = std::chrono::system_clock;
using WallTime = WallClock::time_point;

class Time {
public:
    static float deltaTime() { return sDelta; }
    static float unscaledDeltaTime() { return sUnscaledDelta; }
    static float timeScale() { return sTimeScale; }
    static void SetTimeScale(float s) { sTimeScale = s < 0 ? 0 : s; }
    // Seconds of scaled and unscaled frame time since start-up.
    static float time() { return static_cast<float>(sTime); }
    static float unscaledTime() { return static_cast<float>(sUnscaledTime); }
    static double timeAsDouble() { return sTime; }
    static double unscaledTimeAsDouble() { return sUnscaledTime; }
    // Real seconds since start-up, time away included.
    static float realtimeSinceStartup();
    static int32_t frameCount() { return sFrameCount; }
    static int32_t targetFrameRate() { return sTargetFrameRate; }
    static void SetTargetFrameRate(int32_t fps) { sTargetFrameRate = fps; }
    static float fixedDeltaTime() { return sFixedDelta; }
    static void SetFixedDeltaTime(float d) { sFixedDelta = d; }

    // Used by the frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void Reset();

private:
    static inline float sDelta = 0, sUnscaledDelta = 0, sTimeScale = 1, sFixedDelta = 0.02f;
    static inline double sTime = 0, sUnscaledTime = 0;
    static inline int32_t sFrameCount = 0, sTargetFrameRate = -1;
};

class Clock {
public:
    // The wall clock "now".
    static WallTime Now();
    // Switches to a manual clock that starts at `start`.
    static void SetManual(WallTime start);
    static void UseSystem();
    static bool IsManual() { return sManual; }
    // The span a wall clock may show, 1970-01-01 00:00:00 to 2261-12-31
    // 23:59:59 (UTC): inside what the clock's type holds, so it never wraps.
    static constexpr int64_t kMinSeconds = 0;
    static constexpr int64_t kMaxSeconds = 9'214'646'399;
    static bool InRange(int64_t unixSeconds) { return unixSeconds >= kMinSeconds && unixSeconds <= kMaxSeconds; }
    // Moves a manual clock forward (frames do this, and time spent away). A
    // move past the end of the span stops the clock at the end and answers false.
    static bool Advance(double seconds);
    // Seconds a manual clock can still move forward.
    static double SecondsLeft();
    // Marks start-up for realtimeSinceStartup.
    static void MarkStartup();
    static WallTime Startup() { return sStartup; }

private:
    static inline bool sManual = false;
    static inline WallTime sManualNow{};
    static inline WallTime sStartup{};
    static inline std::chrono::steady_clock::time_point sSteadyStartup{};
    friend class Time;
};

}  // namespace engine
