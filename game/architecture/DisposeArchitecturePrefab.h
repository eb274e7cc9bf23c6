#pragma once
// The look of an architecture's model: hidden while locked, the blue
// see-through look while unbuilt or under construction (with lift machines
// around it), and the final look; the completion show (dissolve-in, effect,
// pop), the production effect, the upgrade arrow, the model's animation, and
// the tap on the model that reaches the architecture.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Callback.h"

namespace engine {
class GameObject;
class Material;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class LiftMachineCtrl;

class DisposeArchitecturePrefab : public engine::Behaviour {
public:
    static constexpr const char* BlueMaterialPath = "Materials/Blue";
    static constexpr const char* LiftMachinePath = "Prefabs/Scene/Architecture/Maintain/LiftMachine";
    static constexpr const char* ArrowPath = "Prefabs/Scene/Architecture/Maintain/Arrow";
    // Seconds the dissolve-in takes.
    static constexpr float DissolveTime = 1.3f;

    // Parts whose material switches between the blue and the final look.
    std::vector<engine::Ref<engine::GameObject>> objs;
    // Parts shown only in the final look.
    std::vector<engine::Ref<engine::GameObject>> hideObjs;
    float tempScale = 0.3f;
    float liftHigh = -2;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> ObjsMaterial;
    std::shared_ptr<engine::Material> blueMaterial;
    std::shared_ptr<engine::Material> afterMaterial;
    glm::vec3 lastMosePos{0, 0, 0};
    engine::Ref<engine::GameObject> liftMachine;
    // One lift machine per anchor.
    std::vector<engine::Ref<engine::Transform>> liftMachinePoss;
    std::vector<engine::Ref<LiftMachineCtrl>> liftMachines;
    engine::Ref<engine::GameObject> level_Up;
    engine::Ref<engine::GameObject> productEffect;
    engine::Ref<engine::GameObject> arrowPoint;
    bool isShaderShow = false;
    float recodeTime = 0;

    void VisitFields(engine::Visitor& v) override;
    void Update() override;

    void Init();
    // isAfter: the final look, else the blue one; off: parts hidden and not tappable.
    void CutArchitectureMaterial(bool isAfter, bool off);
    void CreateMaintain();
    void RemoveMaintain();
    // The final look dissolving in, the effect and the pop; `callback` runs
    // once, when the pop has ended.
    void BuildComplete(Action callback);
    void PlayProductEffect();
    void IsShowUpLevelTip(bool isShow);
    void PlayAni(bool isPlay);

    // The pointer pressed and released on the model's collider.
    void OnMouseDown();
    void OnMouseUp();
    // Whether a release counts as a tap: not over the UI, the camera free (but
    // for three tutorial sub-steps), and at most 5 px from the press.
    bool IsTapOnModel(const glm::vec3& releasePos) const;
};

// A worker model whose effect (its third child) animation events switch.
class WorkmanAniEvent : public engine::Behaviour {
public:
    void ShowEffect();
    void HideEffect();
};

}  // namespace game
