/*
 * Switches an architecture's model between its looks by swapping materials and toggling parts,
 * plays the completion show, and passes a short tap on to the architecture. Init has to run before
 * the show, because it collects the renderers that the dissolve writes to and finds the arrow and
 * effect children. BuildComplete starts two separate clocks: the dissolve, which Update advances
 * over 1.3 seconds, and a scale pop of half a second that ends with the callback. The callback
 * therefore comes while the dissolve is still running.
 */
#include "game/architecture/DisposeArchitecturePrefab.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/mesh/MeshAssets.h"
#include "engine/mesh/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/LiftMachine.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/guide/GuideManager.h"
#include "game/ui/CameraManager.h"

namespace game {

// The press and release come from the architecture manager only: by name
// the build manager's dispatch would hand every tap over a second time.
ENGINE_REGISTER_CLASS(DisposeArchitecturePrefab);
// Animation events reach these methods by name, so the strings must match the events in the clips.
ENGINE_REGISTER(WorkmanAniEvent) {
    r.Method("ShowEffect", &WorkmanAniEvent::ShowEffect);
    r.Method("HideEffect", &WorkmanAniEvent::HideEffect);
}

namespace {

engine::GameObject* ChildObject(engine::Transform* root, const char* name) {
    engine::Transform* t = root->Find(name);
    return t ? t->gameObject() : nullptr;
}

// 1 is the start of the dissolve-in and 0 its end. Parts without a live renderer or a material are
// skipped.
void SetDissolve(const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& renderers, float value) {
    for (const auto& ref : renderers)
        if (engine::SkinnedMeshRenderer* r = ref.get())
            if (const auto& m = r->material()) m->SetFloat("_DisVal", value);
}

}  // namespace

void DisposeArchitecturePrefab::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("objs", objs);
    v("hideObjs", hideObjs);
    v("tempScale", tempScale);
    v("liftHigh", liftHigh);
    v("liftMachinePoss", liftMachinePoss);
    v("productEffect", productEffect);
}

// The arrow and the effect start hidden however the template was saved. A template may lack either
// child; the reference then stays empty and later uses test for it. The renderer list is cleared
// so that a second Init does not hold each part twice.
void DisposeArchitecturePrefab::Init() {
    engine::Transform* root = transform();
    arrowPoint = engine::Ref<engine::GameObject>(ChildObject(root, "ArrowPoint"));
    if (engine::GameObject* a = arrowPoint.get()) a->SetActive(false);
    level_Up = engine::Ref<engine::GameObject>(ChildObject(root, "Level_up"));
    if (engine::GameObject* l = level_Up.get()) l->SetActive(false);
    ObjsMaterial.clear();
    for (const auto& ref : objs)
        if (engine::GameObject* go = ref.get())
            if (auto* r = go->GetComponent<engine::SkinnedMeshRenderer>()) ObjsMaterial.emplace_back(r);
}

void DisposeArchitecturePrefab::CutArchitectureMaterial(bool isAfter, bool off) {
    if (!blueMaterial) blueMaterial = engine::MeshAssets::LoadMaterial(BlueMaterialPath);
    for (const auto& ref : objs) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        auto* r = go->GetComponent<engine::SkinnedMeshRenderer>();
        // The final material is taken once, from the first part that has a skinned renderer, and
        // then serves all parts. This has to come before the swap below, or the blue material
        // would be kept as the final one.
        if (!afterMaterial && r) afterMaterial = r->sharedMaterial();
        if (r) r->SetSharedMaterial(isAfter ? afterMaterial : blueMaterial);
        for (const auto& hidden : hideObjs)
            if (engine::GameObject* h = hidden.get()) h->SetActive(isAfter);
        go->SetActive(!off);
    }
    // The collider follows the parts, so a hidden model takes no taps.
    if (auto* collider = gameObject()->GetComponent<engine::Collider>()) collider->SetEnabled(!off);
}

// Adds machines to those already listed, so RemoveMaintain belongs between two calls. Empty
// anchors are skipped.
void DisposeArchitecturePrefab::CreateMaintain() {
    auto prefab = BaseArchitecture::LoadPrefab(LiftMachinePath);
    if (!prefab) return;
    for (const auto& anchor : liftMachinePoss) {
        engine::Transform* at = anchor.get();
        if (!at) continue;
        engine::GameObject* machine = engine::Instantiate(*prefab, at);
        if (!machine) continue;
        engine::Transform* t = machine->transform();
        // tempScale multiplies the template's own scale: 1 becomes 0.3 with the default.
        t->SetLocalScale(t->localScale() * tempScale);
        auto* ctrl = machine->GetComponent<LiftMachineCtrl>();
        if (!ctrl) ctrl = machine->AddComponent<LiftMachineCtrl>();
        ctrl->Init(liftHigh);
        liftMachines.emplace_back(ctrl);
    }
}

// A machine that is already gone is only dropped from the list, which ends up empty and ready for
// the next CreateMaintain.
void DisposeArchitecturePrefab::RemoveMaintain() {
    while (!liftMachines.empty()) {
        if (LiftMachineCtrl* m = liftMachines.back().get()) engine::Object::Destroy(m->gameObject());
        liftMachines.pop_back();
    }
}

void DisposeArchitecturePrefab::BuildComplete(Action callback) {
    CutArchitectureMaterial(true, false);
    // After the look has been switched, since the value goes to the materials the parts use at
    // that moment.
    SetDissolve(ObjsMaterial, 1);
    recodeTime = 0;
    isShaderShow = true;
    if (engine::GameObject* effect = level_Up.get()) {
        // Switching off and on again restarts the effect even if it was still active.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    engine::Transform* root = transform();
    // The scale to return to: a model at 1 grows to 1.3 in 0.25 s and shrinks back to 1 in another
    // 0.25 s.
    const glm::vec3 scale = root->localScale();
    engine::Tweens::Kill(root);
    engine::Sequence pop = engine::Tweens::NewSequence();
    pop.Append(engine::DOScale(root, scale * 1.3f, 0.25f)).Append(engine::DOScale(root, scale, 0.25f));
    // The callback is captured by value because the pop ends long after this method has returned.
    pop.SetOwner(this).OnComplete([callback] {
        if (callback) callback();
    });
    SoundManager::Instance()->Play("Finish_Fireworks");
}

void DisposeArchitecturePrefab::Update() {
    if (!isShaderShow) return;
    recodeTime += engine::Time::deltaTime();
    // A frame seldom lands exactly on 1.3 s, so the end is written as a plain 0; the formula below
    // would go under 0. Halfway, at 0.65 s, it gives 1 - 0.5 = 0.5.
    if (recodeTime >= DissolveTime) {
        SetDissolve(ObjsMaterial, 0);
        recodeTime = 0;
        isShaderShow = false;
        return;
    }
    SetDissolve(ObjsMaterial, 1 - recodeTime / DissolveTime);
}

void DisposeArchitecturePrefab::PlayProductEffect() {
    if (engine::GameObject* effect = productEffect.get()) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

// The arrow is made on the first show and kept under its point; later calls only toggle the point.
// A model without the point ignores the call.
void DisposeArchitecturePrefab::IsShowUpLevelTip(bool isShow) {
    engine::GameObject* point = arrowPoint.get();
    if (!point) return;
    if (isShow && point->transform()->childCount() == 0)
        if (auto prefab = BaseArchitecture::LoadPrefab(ArrowPath)) engine::Instantiate(*prefab, point->transform());
    point->SetActive(isShow);
}

// Only the first direct child with an animator is switched. Speed 0 freezes its current pose, and
// speed 1 goes on from there.
void DisposeArchitecturePrefab::PlayAni(bool isPlay) {
    for (engine::Transform* child : transform()->Children())
        if (auto* animator = child->gameObject()->GetComponent<engine::Animator>()) {
            animator->SetSpeed(isPlay ? 1.0f : 0.0f);
            return;
        }
}

// ---- taps ----

void DisposeArchitecturePrefab::OnMouseDown() { lastMosePos = engine::Input::mousePosition(); }

bool DisposeArchitecturePrefab::IsTapOnModel(const glm::vec3& releasePos) const {
    if (GameMgr::Instance()->IsMouseOverUIObject()) return false;
    // While the camera is banned, one of the three guide checks must hold for the tap to count.
    if (CameraManager::HasInstance() && CameraManager::Instance()->isBanCamera) {
        GuideManager* guide = GuideManager::Instance();
        if (!guide->CheckTriggerOver(GuideMainStep::LevelUpCounter, 1, true) &&
            !guide->CheckTriggerOver(GuideMainStep::LevelUpCounter, 5, true) &&
            !guide->CheckTriggerOver(GuideMainStep::LevelUpTechnology, 4, true))
            return false;
    }
    // Squared lengths are compared, which saves the root: a move of (3, 4) gives 25 and is still a
    // tap, (4, 4) gives 32 and is a drag.
    const glm::vec2 d(releasePos.x - lastMosePos.x, releasePos.y - lastMosePos.y);
    return glm::dot(d, d) <= 25;
}

// Climbs from the model towards the scene root and stops at the first architecture, so one tap
// reaches one architecture. An object without a parent is not asked.
void DisposeArchitecturePrefab::OnMouseUp() {
    if (!IsTapOnModel(engine::Input::mousePosition())) return;
    for (engine::Transform* t = transform(); t; t = t->parent())
        if (t->parent())
            if (auto* architecture = t->gameObject()->GetComponent<BaseArchitecture>()) {
                architecture->OnByClick();
                return;
            }
}

// ---- worker ----

void WorkmanAniEvent::ShowEffect() {
    // The count is tested first because a model with fewer than three children has no effect to
    // switch.
    if (transform()->childCount() > 2) transform()->GetChild(2)->gameObject()->SetActive(true);
}

void WorkmanAniEvent::HideEffect() {
    if (transform()->childCount() > 2) transform()->GetChild(2)->gameObject()->SetActive(false);
}

}  // namespace game
