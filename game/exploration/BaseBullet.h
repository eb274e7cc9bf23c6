#pragma once
// A bullet in flight: it flies along its forward axis from its launch until
// it hits something or its time is up, then goes back to its pool.

#include "engine/core/Component.h"
#include "game/exploration/BulletData.h"

namespace game {

class BaseBullet : public engine::Behaviour {
public:
    BulletData bulletData;
    bool isLaunch = false;
    // Seconds since the launch.
    float timer = 0;

    virtual void Launch(const BulletData& data);
    void Update() override;
    // Back to the pool of its kind, switched off at once so it hits nothing more.
    virtual void Recycle();
};

}  // namespace game
