#pragma once
// Constants shared by the station's roles and the hangar's pirates.

#include <cstdint>

namespace game {

struct RoleMacros {
    // Cross-fade of every spaceman animation switch, in seconds.
    static constexpr float AniTransitionRate = 0.1f;
    static constexpr float RayDistance = 8;
    // The obstacle layers 2 and 8 of the steering line casts.
    static constexpr int32_t RayMaskLayer = 260;
    static constexpr float CheckArriveDistance = 0.5f;
    // Seconds a role takes to turn towards a walk target or a door.
    static constexpr float LookAtAniTime = 0.5f;
    static constexpr float EnemyEventUnit = 0;
    static constexpr int32_t EnemyEventInterval = 300;
    static constexpr int32_t BulletSpeed = 50;
};

}  // namespace game
