/*
 * Pins the numeric results of the math helpers, the bounds of the seeded random draws and the
 * fallback of the device identifier. The tests call static functions directly and compare with
 * literals or tolerances, so they need no fixture. Two of them touch shared state: the random
 * generator is seeded before its draws, and the settings are cleared before and after use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/SystemInfo.h"

using namespace engine;

namespace {

TEST(MathfTest, RoundingTakesHalvesToEven) {
    struct Case {
        float in;
        int32_t whole;
    };
    for (const Case& c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-2.5f, -2}, Case{3.5f, 4},
                          Case{2.4999f, 2}, Case{-0.5f, 0}, Case{3725.4f, 3725}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.whole) << c.in;
        // Float equality takes -0 and 0 as the same, so the -0.5 case passes with either zero.
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.whole)) << c.in;
    }
    struct Decimal {
        double in;
        int32_t digits;
        double out;
    };
    // The double nearest 2.45 is not exactly a half, yet it is expected to round as the decimal
    // tie it is written as: 2.45 goes to the even digit 2.4 and 2.55 to 2.6. 8.57 is past the half
    // and simply goes up.
    for (const Decimal& d : {Decimal{2.45, 1, 2.4}, Decimal{2.55, 1, 2.6}, Decimal{8.57, 1, 8.6},
                             Decimal{-2.45, 1, -2.4}, Decimal{4.0, 1, 4.0}, Decimal{2.5, 0, 2.0}}) {
        EXPECT_DOUBLE_EQ(Mathf::Round(d.in, d.digits), d.out) << d.in;
    }
    // A float is taken at its exact value, which lies above the half.
    EXPECT_DOUBLE_EQ(Mathf::Round(2.45f, 1), 2.5);
}

TEST(MathfTest, SmoothDampReachesItsTargetWithoutOvershoot) {
    for (float target : {10.0f, -4.0f}) {
        float x = 0, velocity = 0;
        // 120 frames of 1/60 are two seconds, ten times the smoothing time of 0.2. The velocity
        // lives outside the loop because each call continues from the speed the last one left.
        for (int frame = 0; frame < 120; ++frame) {
            x = Mathf::SmoothDamp(x, target, velocity, 0.2f, Mathf::Infinity, 1.0f / 60);
            EXPECT_LE(std::abs(x), std::abs(target) + 1e-6f) << "frame " << frame;
        }
        EXPECT_NEAR(x, target, 1e-3f);
    }
    // A speed limit slows the approach.
    float x = 0, velocity = 0;
    // One second at no more than 10 units a second covers about 10 of the 100 units; the half unit
    // is slack.
    for (int frame = 0; frame < 60; ++frame) x = Mathf::SmoothDamp(x, 100, velocity, 0.2f, 10, 1.0f / 60);
    EXPECT_LE(x, 10.5f);

    glm::vec3 p(0), v(0);
    for (int frame = 0; frame < 120; ++frame) p = Mathf::SmoothDamp(p, glm::vec3(3, 0, 4), v, 0.2f, Mathf::Infinity, 1.0f / 60);
    EXPECT_NEAR(glm::length(p - glm::vec3(3, 0, 4)), 0.0f, 1e-3f);
}

TEST(MathfTest, LerpsStepsAndAngles) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 0.3f), 0.3f);
    // 0.9 + 0.3 would be 1.2, so the step is cut off at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.9f, 1, 0.3f), 1);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -1, 0.3f), -0.3f);
    EXPECT_EQ(Mathf::MoveTowards(glm::vec3(0), glm::vec3(0, 0, 2), 0.5f), glm::vec3(0, 0, 0.5f));

    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // The short way from 350 to 10 is +20, half of it is 10, and the 360 is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_NEAR(Mathf::Angle(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)), 90, 1e-4f);
    // A zero vector has no direction; the answer is 0 and not NaN.
    EXPECT_FLOAT_EQ(Mathf::Angle(glm::vec3(0), glm::vec3(0, 0, 1)), 0);
    // Left-handed, y up: from +z to +x is a turn to the right, positive about +y.
    EXPECT_NEAR(Mathf::SignedAngle(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 90, 1e-4f);
    EXPECT_NEAR(Mathf::SignedAngle(glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)), -90, 1e-4f);

    const glm::quat right = Mathf::LookRotation(glm::vec3(1, 0, 0));
    EXPECT_NEAR(glm::length(right * glm::vec3(0, 0, 1) - glm::vec3(1, 0, 0)), 0, 1e-5f);
    // Straight up is parallel to the y axis, where a cross product of the two vanishes, and +z
    // must still land on it.
    EXPECT_NEAR(glm::length(Mathf::LookRotation(glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1) - glm::vec3(0, 1, 0)), 0,
                1e-5f);
    const glm::quat half = Mathf::RotateTowards(glm::quat(1, 0, 0, 0), right, 45);
    EXPECT_NEAR(Mathf::Angle(glm::quat(1, 0, 0, 0), half), 45, 1e-3f);
    // The whole turn is 90 degrees, so a step of 200 must end on the target itself, compared
    // exactly.
    EXPECT_EQ(Mathf::RotateTowards(glm::quat(1, 0, 0, 0), right, 200), right);
}

TEST(MathfTest, RandomDrawsKeepTheirBounds) {
    Random::InitState(7);
    bool inner = false;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec2 c = Random::insideUnitCircle();
        EXPECT_LE(glm::length(c), 1.0f + 1e-6f);
        // Even draws over the disc put about a quarter of the points within half the radius, so
        // 2000 draws that stay near the rim would fail.
        inner |= glm::length(c) < 0.5f;
        EXPECT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
        const float v = Random::value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_TRUE(inner);
}

TEST(MathfTest, DeviceIdComesFromTheSetting) {
    Settings::Clear();
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "unknown");
    Settings::Set("device_id", "test-device-1");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "test-device-1");
    Settings::Clear();
}

}  // namespace
