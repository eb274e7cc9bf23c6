#pragma once
// The screen the game draws on, as the host reports it. Pixels, origin at the
// bottom-left, y up.

#include <cstdint>
#include <optional>

#include "engine/input/Rect.h"

namespace engine {

class Screen {
public:
    static int32_t width() { return sWidth; }
    static int32_t height() { return sHeight; }
    static float dpi() { return sDpi; }
    // The part of the screen not covered by notches and rounded corners; the
    // whole screen unless the host says otherwise.
    static Rect safeArea();

    // Set by the host. Sizes below one pixel are refused.
    static bool SetResolution(int32_t width, int32_t height);
    static void SetDpi(float dpi) { sDpi = dpi > 0 ? dpi : 0; }
    static void SetSafeArea(const Rect& area) { sSafeArea = area; }
    static void ClearSafeArea() { sSafeArea.reset(); }
    // Back to 1920 x 1080 at 160 dpi with no safe-area inset.
    static void Reset();

private:
    static inline int32_t sWidth = 1920, sHeight = 1080;
    static inline float sDpi = 160;
    static inline std::optional<Rect> sSafeArea;
};

}  // namespace engine
