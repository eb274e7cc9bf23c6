#pragma once
// A battery's bullet: flies straight ahead, hurts the raider it touches, and
// goes back to the shared pool on a hit or after 3 s of flight.

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Contacts.h"

namespace game {

struct EneryBulletData {
    glm::vec3 pos{0, 0, 0};
    glm::vec3 mTargetPos{0, 0, 0};
    glm::vec3 lookPos{0, 0, 0};
    // Units a second.
    float speed = 100;
    float harm = 0;
    // Once, on a hit.
    std::function<void()> mshootCallBack;
};

class EneryBullet : public engine::Behaviour, public engine::ITriggerHandler {
public:
    static constexpr const char* PoolKey = "TurretBullet0";
    static constexpr const char* TemplatePath = "Prefabs/QmtTemp/TurretBullet0";
    // A bullet that has touched nothing by then is a stray.
    static constexpr float MaxFlightTime = 3;

    EneryBulletData bulletData;
    bool isLaunch = false;
    // Seconds since the launch.
    float timer = 0;

    virtual void Launch(EneryBulletData data);
    void Update() override;
    virtual void Recycle();
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
