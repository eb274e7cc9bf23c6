#pragma once
// On the level scene's main camera: looks down on the ship from a fixed
// height, follows it smoothly, leads it along the stick and rises a little
// while the ship speeds up.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class CameraFollow : public engine::Behaviour {
public:
    bool isInit = false;
    engine::Ref<engine::Transform> target;
    glm::vec3 pos{0, 0, 0};
    float speed = 10;
    float baseHeight = 280;
    float cameraHeight = 280;
    glm::vec3 currSlideDir{0, 0, 0};
    float forwardValue = 100;
    bool isShaking = false;
    float shakeTime = 0;
    float fps = 0;
    float frameTime = 0;
    float shakeDelta = 0;
    glm::vec3 shakeOriginPos{0, 0, 0};

    // Snaps over the current ship; called for every run, a retry too.
    void Init();
    void InitShakeValue();
    // Asked for by a hit meteorite and a removed monster; the camera does not shake.
    void Shake() {}
    void LateUpdate() override;

    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
