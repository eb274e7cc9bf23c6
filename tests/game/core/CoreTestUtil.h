#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/Storage.h"

namespace core_test {

// Sets the process's time zone for the local clock.
inline void SetTimeZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

// A game that starts with nothing in memory: empty stores, a manual clock
// at a fixed local time, no network.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetTimeZone("CST-8");
        Clean();
        // 2024-03-10 12:00:00 in Shanghai.
        engine::Clock::SetManual(engine::WallClock::from_time_t(1710043200));
        engine::Settings::Set("offline", "true");
    }
    void TearDown() override { Clean(); }

    static void Clean() {
        engine::World::Get().Reset();
        engine::Statics::ResetAll();
        engine::Storage::Close();
        engine::Settings::Clear();
        engine::Log::ClearLines();
    }
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine::World::Get().Step(dt);
    }
    // Steps frames until `seconds` of game time have passed.
    static void Run(double seconds, float dt = 0.1f) {
        const double end = engine::Time::timeAsDouble() + seconds - 1e-6;
        while (engine::Time::timeAsDouble() < end) engine::World::Get().Step(dt);
    }
};

}  // namespace core_test
