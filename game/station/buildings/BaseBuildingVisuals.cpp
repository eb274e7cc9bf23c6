// The construction visuals of the buildings: blueprint fade-in and marker,
// green tint, flash, the dissolve reveal, level-up effect and fireworks.

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Material.h"
#include "engine/mesh/Renderer.h"
#include "engine/tween/RenderTweens.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/BuildingEvent.h"

namespace game {

namespace {
// The alpha is 190/255, about 0.75, so a tinted blueprint ends up partly see-through as well as
// green.
constexpr engine::Color kTintGreen{0.0f, 152.0f / 255.0f, 26.0f / 255.0f, 190.0f / 255.0f};

engine::MeshRenderer* OwnMeshRenderer(const engine::Ref<engine::GameObject>& go) {
    return go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
}

// Returns null when the asset or its prefab is missing. The pool factories below pass that null
// on, which is why their callers test the object before placing it.
engine::GameObject* CopyUnder(const std::shared_ptr<engine::PrefabAsset>& asset, engine::Transform* parent) {
    if (!asset || !asset->prefab) return nullptr;
    return engine::Instantiate(*asset->prefab, parent);
}
}  // namespace

void BaseBuilding::ShowBlueprint() {
    engine::MeshRenderer* mr = OwnMeshRenderer(buildBefore);
    if (!mr) return;
    std::shared_ptr<engine::Material> mat = mr->material();
    engine::Ref<BaseBuilding> self(this);
    // The zero-length fade takes the material to alpha 0 before the model is switched on, so the
    // blueprint doesn't appear opaque for a moment before its one-second fade-in. The building may
    // be destroyed before the callback runs, hence the check on `self`.
    engine::DOFade(mat, 0, 0).OnComplete([self, mat] {
        if (!self) return;
        if (self->buildBefore) self->buildBefore->SetActive(true);
        self->SetColliderEnabled(true);
        engine::DOFade(mat, 1, 1);
    });
}

void BaseBuilding::ShowPyramid() {
    // Ids from kAreaIdStart upwards get no marker. The record must already be set, because it is
    // read without a null test.
    if (constructInfo->id >= kAreaIdStart) return;
    StartCoroutine(PyramidWhenLoaded());
}

// The routine stops with the building, so `this` stays valid in it.
engine::Routine BaseBuilding::PyramidWhenLoaded() {
    // The prefab may arrive after the building asks for its marker, so the routine polls until it
    // is there instead of giving up.
    co_yield engine::WaitUntil([this] { return pyramidPre != nullptr; });
    engine::Transform* parent = transform()->parent();
    std::shared_ptr<engine::PrefabAsset> pre = pyramidPre;
    engine::GameObject* go =
        PoolManager::Instance()->GetItem(PyramidPool, [pre, parent] { return CopyUnder(pre, parent); });
    if (!go) co_return;
    pyramid = go;
    // A pooled marker may have been used by another building, so its parent and position are set
    // on each use, not just when it is created. It sits 2 units above the stand position.
    go->transform()->SetParent(parent);
    go->transform()->SetPosition(GetStandPos()->position() + glm::vec3(0, 2, 0));
}

void BaseBuilding::RecyclePyramid() {
    if (!pyramid) return;
    PoolManager::Instance()->PushItem(PyramidPool, pyramid.get());
    // Clearing the reference makes a second call do nothing, so the same marker isn't pushed into
    // the pool twice.
    pyramid = nullptr;
}

void BaseBuilding::TintGreen() {
    if (!buildBefore || constructInfo->id >= kAreaIdStart) return;
    for (auto* mr : buildBefore->GetComponentsInChildren<engine::MeshRenderer>(true))
        for (const auto& mat : mr->materials()) engine::DOColor(mat, kTintGreen, 0.5f);
}

void BaseBuilding::OnPlayPartFlash() {
    if (constructInfo->id >= kAreaIdStart || !buildBefore) return;
    for (auto* mr : buildBefore->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        std::vector<engine::Color> noted;
        // The colours are noted before this renderer's tweens start, because each tween overwrites
        // the colour that has to come back. noted[i] belongs to mats[i], so both loops must walk
        // the same material list in the same order.
        for (const auto& mat : mr->materials()) noted.push_back(mat->color());
        const auto& mats = mr->materials();
        for (size_t i = 0; i < mats.size(); ++i) {
            std::shared_ptr<engine::Material> mat = mats[i];
            engine::Color back = noted[i];
            // The flash takes 0.2 seconds: 0.1 to white, then 0.1 back to the noted colour. The
            // callback holds the material by shared pointer, which keeps it alive until the second
            // tween starts.
            engine::DOColor(mat, engine::Color::white(), 0.1f).OnComplete([mat, back] {
                engine::DOColor(mat, back, 0.1f);
            });
        }
    }
}

namespace {
// The blueprint fades out and goes once the finished model shows.
void FadeOutBefore(const engine::Ref<engine::GameObject>& before) {
    engine::MeshRenderer* mr = OwnMeshRenderer(before);
    if (!mr) return;
    engine::Ref<engine::GameObject> go = before;
    engine::DOFade(mr->material(), 0, 1).OnComplete([go] {
        if (go) go->SetActive(false);
    });
}
}  // namespace

// Switches the finished model on and starts the reveal on its plain meshes, then on its skinned
// ones. EventNextBuildPart goes out once per renderer, not once per building: a model with three
// mesh renderers and one skinned renderer sends it four times, so listeners must cope with
// repeats.
void BaseBuilding::ShowBuildPart() {
    if (!buildAfter) return;
    const bool effects = constructInfo->id < kAreaIdStart;
    auto meshes = buildAfter->GetComponentsInChildren<engine::MeshRenderer>(true);
    buildAfter->SetActive(true);
    // Without mesh renderers the first loop never runs and starts no fade, so the blueprint is
    // hidden at once.
    if (meshes.empty() && buildBefore) buildBefore->SetActive(false);
    if (constructInfo->level != 0) StartCoroutine(MagnifyBuildAfter());
    auto* em = EventManager::Instance();
    for (auto* mr : meshes) {
        for (const auto& mat : mr->materials()) {
            mat->SetFloat(sThreshold(), 1.01f);
            // With the 0.7 second delay the tween ends 1.7 seconds after the reveal starts. The
            // delay equals the wait in MagnifyBuildAfterWith, so the effect appears just as the
            // dissolve begins. Skinned meshes wait 0.5 seconds and end at 1.5.
            if (effects) engine::DOFloat(mat, 0, "_DisVal", 1).SetDelay(0.7f);
        }
        em->TriggerEvent(BuildingEvent::EventNextBuildPart, buildingInfo);
        FadeOutBefore(buildBefore);
    }
    // Listeners of the event sent above may have destroyed the model, so it is tested again before
    // use.
    if (!buildAfter) return;
    auto skins = buildAfter->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    buildAfter->SetActive(true);
    for (auto* smr : skins) {
        const auto& mat = smr->material();
        if (mat) {
            mat->SetFloat(sThreshold(), 1.01f);
            if (effects) engine::DOFloat(mat, 0, "_DisVal", 1).SetDelay(0.5f);
        }
        em->TriggerEvent(BuildingEvent::EventNextBuildPart, buildingInfo);
        FadeOutBefore(buildBefore);
    }
}

engine::Routine BaseBuilding::MagnifyBuildAfter() { return MagnifyBuildAfterWith(LevelUpPool, levelUpPre); }

// The name and prefab are taken by value because the routine outlives the call that started it,
// and references could dangle across the wait.
engine::Routine BaseBuilding::MagnifyBuildAfterWith(std::string effectName, std::shared_ptr<engine::PrefabAsset> effect) {
    co_yield engine::WaitForSeconds(0.7f);
    // At 0.7 seconds this hides the blueprint even if its one-second fade is still running.
    if (buildBefore) buildBefore->SetActive(false);
    if (buildAfter) buildAfter->SetActive(true);
    engine::Transform* parent = transform()->parent();
    engine::GameObject* go =
        PoolManager::Instance()->GetItem(effectName, [effect, parent] { return CopyUnder(effect, parent); });
    if (!go) co_return;
    go->transform()->SetParent(parent);
    go->transform()->SetPosition(transform()->position());
    // The return to the pool runs as its own routine, so the effect goes back 2 seconds after it
    // appears, about 2.7 seconds after the start. It must use the same pool name the effect was
    // taken with.
    StartCoroutine(RecycleMagnifyEffect(effectName, engine::Ref<engine::GameObject>(go)));
}

engine::Routine BaseBuilding::RecycleMagnifyEffect(std::string effectName, engine::Ref<engine::GameObject> levelUp) {
    co_yield engine::WaitForSeconds(2);
    if (levelUp) PoolManager::Instance()->PushItem(effectName, levelUp.get());
}

void BaseBuilding::PlayFireworksEffect() {
    SoundManager::Instance()->Play("Finish_Fireworks");
    engine::Transform* at = GetStandPos();
    std::shared_ptr<engine::PrefabAsset> pre = fireworksEffectPrefab;
    engine::GameObject* go =
        PoolManager::Instance()->GetItem(FireworksPool, [pre, at] { return CopyUnder(pre, at); }, false);
    if (!go) return;
    go->transform()->SetParent(at);
    go->transform()->SetPosition(at->position() + glm::vec3(0, 5, 0));
    // The fireworks are switched on only after being moved 5 units above the stand position, so
    // they don't start at the place of their last use. CloseEffect puts them back after 2.5
    // seconds.
    go->SetActive(true);
    StartCoroutine(CloseEffect(engine::Ref<engine::GameObject>(go)));
}

engine::Routine BaseBuilding::CloseEffect(engine::Ref<engine::GameObject> fe) {
    co_yield engine::WaitForSeconds(2.5f);
    if (fe) PoolManager::Instance()->PushItem(FireworksPool, fe.get());
}

}  // namespace game
