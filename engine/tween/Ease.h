#pragma once
// Easing curves: each maps the played fraction of a tween (0..1) to the
// fraction of the change applied. Back and elastic curves leave 0..1 on the
// way (they overshoot) and always end at exactly 1.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class Ease : uint8_t {
    Unset,  // the library's default (Tweens::defaultEaseType)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The standard overshoot of the back curves.
inline constexpr float kDefaultOvershoot = 1.70158f;

// `t` is clamped to 0..1. `overshoot` shapes the back curves (and the
// amplitude of the elastic ones); `period` the elastic ones (0: standard).
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

// Names as written in data ("OutBack"); none for an unknown name.
std::optional<Ease> ParseEase(const std::string& name);
const char* EaseName(Ease ease);

}  // namespace engine
