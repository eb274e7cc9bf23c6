#pragma once
// Small components of the station scene and of dialogs: a sprite picker by
// name, the lobby with its lift machines and arriving ship, a disc that turns
// once the platform visit is done, a spinner, idle animations started out of
// step, and a test button for the technology level.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Material;
class Transform;
}  // namespace engine

namespace game {

class SpriteSwap : public engine::Behaviour {
public:
    // Sprite paths, matched by their last part.
    std::vector<std::string> sps;

    std::optional<std::string> GetSprite(const std::string& spName) const;
    void SetSprite(const std::string& spName);
    void VisitFields(engine::Visitor& v) override;
};

class LobbyCtrl : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> ship;
    engine::Ref<engine::Transform> LiftMachines;
    std::vector<engine::Ref<engine::Animator>> animators;
    float shipShaderTimer = 0;
    bool isStartShipShaderAni = false;
    std::shared_ptr<engine::Material> shipMaterial;
    engine::Ref<engine::Animator> shipAnimator;

    void Awake() override;
    void Update() override;
    void PlayWork(bool isPlay);
    void SetShipShader(float num);
    void SetShipActive(bool isActive);
    void CameraLookShip();
    void VisitFields(engine::Visitor& v) override;
};

class BigDisc : public engine::Behaviour {
public:
    float RotateSpeed = 1;
    bool isRotate = false;

    void Awake() override;
    void Update() override;
    void OnEventGuideMainStepOver(int32_t mainId, int32_t stepIndex);
    void VisitFields(engine::Visitor& v) override;
};

class Rotate : public engine::Behaviour {
public:
    glm::vec3 angle{0.0f};
    void Start() override;
    void Update() override;
};

class DecorateCtrl : public engine::Behaviour {
public:
    void Start() override;
};

// A test control: each press adds 5 technology levels. It acts only while the
// setting debug_tools is true.
class QABtnClick : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace game
