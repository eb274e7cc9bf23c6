/*
 * Keeps the screen's size, density and safe area in statics shared by the whole program; without a
 * host-set safe area, the full size is computed afresh at each request.
 */
#include "engine/input/Screen.h"

#include "engine/core/Log.h"

namespace engine {

Rect Screen::safeArea() {
    if (sSafeArea) return *sSafeArea;
    return Rect(0, 0, static_cast<float>(sWidth), static_cast<float>(sHeight));
}

bool Screen::SetResolution(int32_t width, int32_t height) {
    // Checked before either write, so 0 x 600 changes neither side.
    if (width < 1 || height < 1) {
        Log::Error("Screen.SetResolution: refused " + std::to_string(width) + " x " + std::to_string(height) +
                   ", both sides must be at least one pixel");
        return false;
    }
    sWidth = width;
    sHeight = height;
    return true;
}

void Screen::Reset() {
    sWidth = 1920;
    sHeight = 1080;
    sDpi = 160;
    sSafeArea.reset();
}

}  // namespace engine
