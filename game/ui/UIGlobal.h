#pragma once
// Shared UI constants, and the photo-mode flag of the station camera.

namespace game {

struct UIGlobal {
    static constexpr float DlgAniTime = 0.5f;
    static constexpr float LoadDlgTime = 1.2f;
    static constexpr const char* MetalSpritePath = "Prefabs/UI/Sprite/jinshi";
    static constexpr const char* DiamondSpritePath = "Prefabs/UI/Sprite/zuanshi";
    static constexpr const char* EnergySpritePath = "Prefabs/UI/Sprite/tu_nengyuan";
    static constexpr const char* FoodSpritePath = "Prefabs/UI/Sprite/tu_shiwu";
    // Set while the camera is in photo mode: taps on buildings and headers are ignored.
    static inline bool isPhotograph = false;
};

}  // namespace game
