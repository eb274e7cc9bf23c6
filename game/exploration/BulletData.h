#pragma once
// The kinds of bullet (their names are the pool keys and template names)
// and the record of one shot.

#include <cstdint>

#include <glm/glm.hpp>

namespace game {

enum class BulletType : int32_t {
    ShipBullet1 = 0,
    ShipBullet1AddAttack = 1,
    BoomBullet = 2,
    ElectricEelBullet = 3,
    FireBrainBullet = 4,
    SillyWaveBullet = 5,
    WeaponBullet2 = 6,
};

const char* BulletTypeName(BulletType type);

struct BulletData {
    // Picks the hit spark.
    BulletType type = BulletType::ShipBullet1;
    glm::vec3 pos{0, 0, 0};
    // The bullet faces it at launch.
    glm::vec3 lookPos{0, 0, 1};
    // Units per second.
    float speed = 0;
    // Seconds of flight.
    float continueTime = 0;
    int32_t damage = 0;
};

}  // namespace game
