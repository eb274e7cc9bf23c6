#pragma once
// The few values that the stick, the ship, its attack and the level camera
// share for the application's run, and the ship's event keys.

#include <glm/glm.hpp>

namespace game {

struct RiskGlobal {
    // The ship's speed factor, 0 to 1.
    static inline float addSpeed = 0;
    static inline bool iSDraging = false;
    static inline bool isAttack = false;
    // Length of the glide after the stick is let go, seconds.
    static inline float inertiaTime = 1.5f;
    static inline glm::vec2 slideDir{0, 0};

    // Start values again (a fresh game in the same process, tests).
    static void Reset() {
        addSpeed = 0;
        iSDraging = false;
        isAttack = false;
        inertiaTime = 1.5f;
        slideDir = {0, 0};
    }
};

// Tuning values a tester's panel may change.
struct TestParams {
    static inline float cameraAddHeightRate = 0.3f;
    static inline float cameraUpSpeed = 1;
    static inline float bulletTimeSpeed = 0.3f;
};

struct RiskEvent {
    static constexpr const char* EventJoystick = "EventJoystick";
    static constexpr const char* EventByRebound = "EventByRebound";
    static constexpr const char* EventByBulletAttack = "EventByBulletAttack";
    static constexpr const char* EventUpdateShipBlood = "EventUpdateShipBlood";
    static constexpr const char* EventUpdateShipAddBlood = "EventUpdateShipAddBlood";
    static constexpr const char* EventUpdateShieldBlood = "EventUpdateShieldBlood";
};

}  // namespace game
