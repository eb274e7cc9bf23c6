/*
 * Keeps the camera above the ship, leading it along RiskGlobal::slideDir and rising with addSpeed.
 * Init picks the current ship as target and has to run before LateUpdate does anything; a ship
 * made later is followed only after another Init.
 */
#include "game/exploration/CameraFollow.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/RiskShipManager.h"

namespace game {

ENGINE_REGISTER_CLASS(CameraFollow);

void CameraFollow::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("speed", speed);
    v("baseHeight", baseHeight);
    v("cameraHeight", cameraHeight);
    v("forwardValue", forwardValue);
}

void CameraFollow::InitShakeValue() {
    isShaking = false;
    shakeTime = 0.3f;
    fps = 10;
    frameTime = 0.03f;
    shakeDelta = 5;
}

void CameraFollow::Init() {
    engine::GameObject* ship = RiskShipManager::Instance()->CurShip.get();
    target = ship ? ship->transform() : nullptr;
    if (engine::Transform* t = target.get()) {
        const glm::vec3 at = t->position();
        transform()->SetPosition({at.x, baseHeight, at.z});
    }
    InitShakeValue();
    isInit = true;
}

void CameraFollow::LateUpdate() {
    if (!isInit || isShaking || !LevelManager::Instance()->IsLevelStart()) return;
    engine::Transform* t = target.get();
    if (!t) return;
    const float dt = engine::Time::deltaTime();
    // The y of slideDir becomes world z. Easing the direction keeps a sharp turn from swinging the
    // lead at once.
    currSlideDir = engine::Mathf::Lerp(currSlideDir, glm::vec3(RiskGlobal::slideDir.x, 0, RiskGlobal::slideDir.y), dt);
    // With currSlideDir (1, 0, 0), forwardValue 10 and addSpeed 0.5 the aim is 5 units past the
    // ship on x; at addSpeed 0 it is the ship itself.
    pos = t->position() + currSlideDir * forwardValue * RiskGlobal::addSpeed;
    // Only x and z of this are used; the height is eased separately at its own rate.
    const glm::vec3 ground = engine::Mathf::Lerp(transform()->position(), pos, speed * dt);
    // A baseHeight of 40, addSpeed 0.5 and a rate of 0.2 aim for 40 + 4 = 44.
    cameraHeight = engine::Mathf::Lerp(cameraHeight, baseHeight + baseHeight * RiskGlobal::addSpeed * TestParams::cameraAddHeightRate,
                                       dt * TestParams::cameraUpSpeed);
    transform()->SetPosition({ground.x, cameraHeight, ground.z});
}

}  // namespace game
