#pragma once
// The shared number helpers of the engine and the game: clamps, lerps, angle
// arithmetic in degrees, smoothing and the rounding the game's texts and
// numbers use. Rounding goes halves to even (2.5 gives 2, 3.5 gives 4), unlike
// std::round, which takes halves away from zero.
//
// The world is left-handed: +x right, +y up, +z forward. Angles are degrees.

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    static int32_t Clamp(int32_t value, int32_t min, int32_t max) {
        return value < min ? min : (value > max ? max : value);
    }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // t clamped to 0..1.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when a equals b.
    static float InverseLerp(float a, float b, float value);
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
    static glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
    static glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * Clamp01(t); }

    // Steps towards the target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta);
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);

    // A critically damped spring: reaches the target in about smoothTime
    // without overshooting it. velocity is kept by the caller between calls.
    // deltaTime < 0 takes the frame time.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed = Infinity, float deltaTime = -1.0f);
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                float smoothTime, float maxSpeed = Infinity, float deltaTime = -1.0f);

    // t wrapped into 0..length.
    static float Repeat(float t, float length);
    // The shortest turn from current to target, in -180..180.
    static float DeltaAngle(float current, float target);
    // Lerp along the shortest turn; t clamped to 0..1.
    static float LerpAngle(float a, float b, float t);

    // The angle between two directions, 0..180; 0 when either is zero.
    static float Angle(const glm::vec3& from, const glm::vec3& to);
    // As Angle, negative when the turn from `from` to `to` goes against the axis.
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
    // The angle between two rotations, 0..180.
    static float Angle(const glm::quat& a, const glm::quat& b);

    // The rotation whose +z looks along forward with +y as close to up as it
    // can; identity for a zero forward. A forward along up takes +z as up.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
    // Turns from `from` towards `to` by at most maxDegreesDelta.
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);

    // Nearest whole number, halves to even.
    static float Round(float value);
    static int32_t RoundToInt(float value);
    // Nearest value of `digits` decimals, halves to even (2.45 to one decimal
    // gives 2.4). A float argument is taken at its exact value: 2.45f lies a
    // little above 2.45 and gives 2.5.
    static double Round(double value, int32_t digits);

    static bool Approximately(float a, float b);
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace engine
