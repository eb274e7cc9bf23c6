/*
 * Accumulates scaled and unscaled frame time from the host's delta, and serves a wall clock that
 * is either the system's or a manual one moved by Advance. Real time since start-up follows the
 * manual clock when it is on, else the steady clock, which changes to the system time do not
 * disturb.
 */
#include "engine/core/Time.h"

namespace engine {

float Time::realtimeSinceStartup() {
    if (Clock::sManual) {
        return std::chrono::duration<float>(Clock::sManualNow - Clock::sStartup).count();
    }
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - Clock::sSteadyStartup).count();
}

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    sUnscaledDelta = unscaledDelta;
    sDelta = unscaledDelta * sTimeScale;
    sUnscaledTime += sUnscaledDelta;
    sTime += sDelta;
    ++sFrameCount;
}

void Time::Reset() {
    sDelta = sUnscaledDelta = 0;
    sTimeScale = 1;
    sTime = sUnscaledTime = 0;
    sFrameCount = 0;
    sTargetFrameRate = -1;
    sFixedDelta = 0.02f;
}

WallTime Clock::Now() { return sManual ? sManualNow : WallClock::now(); }

void Clock::SetManual(WallTime start) {
    sManual = true;
    sManualNow = start;
    sStartup = start;
}

void Clock::UseSystem() {
    // Cleared before MarkStartup, which reads Now() and would otherwise record the manual time.
    sManual = false;
    MarkStartup();
}

namespace {
const WallTime kClockMax = WallTime(std::chrono::seconds(Clock::kMaxSeconds));
}

bool Clock::Advance(double seconds) {
    // Written as !(seconds > 0) so that NaN is turned away along with zero and negatives.
    if (!sManual || !(seconds > 0)) return true;
    // Compared in seconds first: a huge count would overflow the clock's ticks.
    if (seconds > SecondsLeft()) {
        sManualNow = kClockMax;
        return false;
    }
    sManualNow += std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(seconds));
    // Rounding in the double comparison above can still let the sum land just past the end.
    if (sManualNow > kClockMax) sManualNow = kClockMax;
    return true;
}

double Clock::SecondsLeft() {
    if (!sManual) return 0;
    return std::chrono::duration<double>(kClockMax - sManualNow).count();
}

void Clock::MarkStartup() {
    sStartup = Now();
    sSteadyStartup = std::chrono::steady_clock::now();
}

}  // namespace engine
