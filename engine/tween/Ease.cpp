/*
 * Computes easing curves and converts between ease values and their names. EvaluateEase clamps the
 * time and picks one formula per ease; the bounce and elastic families each have one Out helper,
 * from which their In and InOut forms are made by mirroring. The two name functions share one
 * table, indexed by the enum's numeric value. Nothing here changes state, so calls may come in any
 * order.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of one steepness. Since n is d squared, the first reaches 1 at t = 1/2.75; each
// later one is shifted and raised so that it starts and ends at 1. The second dips to 0.75 at t =
// 1.5/2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t, float amplitude, float period) {
    // The decay 2^(-10t) is still about 0.001 at t = 1, so the ends are returned outright.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float p = period > 0 ? period : 0.3f;
    // An amplitude below 1 would put 1 / a outside the domain of asin.
    float a = amplitude < 1 ? 1 : amplitude;
    // This phase shift makes a times the sine equal -1 at t = 0, so the curve leaves from 0
    // whatever the amplitude.
    float s = p / (2 * kPi) * std::asin(1 / a);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

// The order must match the Ease enumerators: ParseEase casts the index to Ease and EaseName
// indexes by value. A new ease needs its name at the same position and a larger array size.
constexpr std::array<const char*, 32> kNames = {
    "Unset",     "Linear",    "InSine",    "OutSine",      "InOutSine",  "InQuad",     "OutQuad",  "InOutQuad",
    "InCubic",   "OutCubic",  "InOutCubic", "InQuart",     "OutQuart",   "InOutQuart", "InQuint",  "OutQuint",
    "InOutQuint", "InExpo",   "OutExpo",   "InOutExpo",    "InCirc",     "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack", "OutBack",     "InOutBack",  "InBounce",   "OutBounce", "InOutBounce",
};

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = overshoot;
    switch (ease) {
        case Ease::Unset:
        case Ease::OutQuad: return t * (2 - t);
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        // InOut forms squeeze the In curve into the first half and its mirror image into the
        // second: t = 0.25 gives 0.125, t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        // The formula alone would give 2^-10 at t = 0, hence the separate case; OutExpo has the
        // same at t = 1.
        case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InElastic: return 1 - OutElastic(1 - t, s, period);
        case Ease::OutElastic: return OutElastic(t, s, period);
        case Ease::InOutElastic:
            return t < 0.5f ? (1 - OutElastic(1 - 2 * t, s, period)) / 2 : (1 + OutElastic(2 * t - 1, s, period)) / 2;
        // Negative while t < s / (s + 1), about 0.63 for the default overshoot: t = 0.5 gives
        // about -0.088.
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // Halving the curve would halve its dip too. With the default overshoot the larger
            // factor, about 2.59, brings the dip back to about 0.1, as in InBack.
            float s2 = s * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((s2 + 1) * u - s2) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only for a value that is no enumerator, such as one cast from a bad number; the
    // curve is then linear.
    return t;
}

std::optional<Ease> ParseEase(const std::string& name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

const char* EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "?";
}

}  // namespace engine
