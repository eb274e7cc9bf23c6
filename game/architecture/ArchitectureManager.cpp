/*
 * Builds the architecture objects of the station scene and finds them again by walking flat lists.
 * Init empties the lists and instantiates the template, whose groups then fill them, so a lookup
 * made earlier finds nothing. The lookups share two scans, First and All, which differ only in the
 * test they are given; "first" means list order. Update ties a mouse release to the model that was
 * pressed, and rows added or removed later are routed to the group of their district.
 */
#include "game/architecture/ArchitectureManager.h"

#include <stdexcept>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/BaseArchitectureGroup.h"
#include "game/architecture/DisposeArchitecturePrefab.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ArchitectureManager);
ENGINE_REGISTER_CLASS(BaseArchitectureGroup);
ENGINE_REGISTER_CLASS(TechnologyDistrictGroup);
ENGINE_REGISTER_CLASS(LiveArchitectureGroup);
ENGINE_REGISTER_CLASS(WorkArchitectureGroup);
ENGINE_REGISTER_CLASS(BaseDistrict);

void ArchitectureManager::Init() {
    // Init runs again at each scene setup, and the groups only append. Without clearing, old rows
    // would appear twice and references to the former scene's objects would stay in the list.
    architecturesGroup.clear();
    allArchitectureConfigData.clear();
    // A missing template is logged and not fatal: the lists stay empty, lookups answer null, and
    // the event below is still raised.
    auto asset = engine::Resources::Load<engine::PrefabAsset>(GroupTemplatePath);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("ArchitectureManager: the template \"") + GroupTemplatePath + "\" is missing");
    } else if (engine::GameObject* root = engine::Instantiate(*asset->prefab)) {
        architectureParent = engine::Ref<engine::GameObject>(root);
        // Only direct children of the root are searched, so a group nested deeper in the template
        // would not be started.
        for (engine::Transform* child : root->transform()->Children())
            if (auto* group = child->gameObject()->GetComponent<BaseArchitectureGroup>()) group->Init();
    }
    // Raised last, so that listeners which query the manager find the groups already filled.
    EventManager::Instance()->TriggerEvent("EventMainTaskLevelRefresh");
}

void ArchitectureManager::Update() {
    using engine::Input;
    if (Input::GetMouseButtonDown(0)) {
        // Forgetting the earlier model first means that a press on empty ground leaves no one to
        // receive the next release.
        pressedModel = {};
        if (engine::Camera* cam = engine::Camera::main())
            if (engine::GameObject* hit = engine::Physics::PickSceneObject(cam->ScreenPointToRay(Input::mousePosition())))
                if (auto* model = hit->GetComponent<DisposeArchitecturePrefab>()) {
                    pressedModel = engine::Ref<DisposeArchitecturePrefab>(model);
                    model->OnMouseDown();
                }
    }
    // The release goes to the model that took the press, wherever the pointer is by now; no second
    // pick is made.
    if (Input::GetMouseButtonUp(0))
        if (DisposeArchitecturePrefab* model = pressedModel.get()) {
            // Cleared before the call, so the handler may remove the model or rebuild the scene
            // without leaving it stored here.
            pressedModel = {};
            model->OnMouseUp();
        }
}

template <class Pred>
BaseArchitecture* ArchitectureManager::First(Pred pred) const {
    for (const auto& go : architecturesGroup) {
        // Empty references, objects without the component and architectures without an entry are
        // passed over. The predicates rely on this and read architectureInfo unchecked.
        auto* a = go ? go->GetComponent<BaseArchitecture>() : nullptr;
        if (a && a->architectureInfo && pred(*a)) return a;
    }
    return nullptr;
}

// Same filter as First, but the result is an empty list instead of null. The pointers are not
// owned and are good only as long as the scene objects live.
template <class Pred>
std::vector<BaseArchitecture*> ArchitectureManager::All(Pred pred) const {
    std::vector<BaseArchitecture*> out;
    for (const auto& go : architecturesGroup) {
        auto* a = go ? go->GetComponent<BaseArchitecture>() : nullptr;
        if (a && a->architectureInfo && pred(*a)) out.push_back(a);
    }
    return out;
}

namespace {
// The config row decides when there is one, and the entry is only the fallback. The entry must not
// be null in that case, which First and All ensure.
int32_t KindOf(const BaseArchitecture& a) {
    return a.architectureData ? a.architectureData->architectureType
                              : static_cast<int32_t>(a.architectureInfo->architectureType);
}
int32_t IdOf(const BaseArchitecture& a) { return a.architectureData ? a.architectureData->id : a.architectureInfo->id; }
}  // namespace

BaseArchitecture* ArchitectureManager::GetArchitectureData(int32_t architectureType, int32_t id) const {
    return First([&](const BaseArchitecture& a) { return KindOf(a) == architectureType && IdOf(a) == id; });
}

BaseArchitecture* ArchitectureManager::GetArchitectureData(const ArchitectureConfigData& data) const {
    return First([&](const BaseArchitecture& a) {
        // Kind is not compared: a row is identified by district and id together. An object that
        // has no row never matches.
        return a.architectureData && a.architectureData->districtType == data.districtType && a.architectureData->id == data.id;
    });
}

BaseArchitecture* ArchitectureManager::GetArchitectureData(int32_t type) const {
    // The upgrade check stands last, so it runs only for architectures of the wanted kind.
    return First([&](BaseArchitecture& a) { return KindOf(a) == type && a.ISCanUpperLevel(); });
}

BaseArchitecture* ArchitectureManager::GetArchitectureData() const {
    return First([](BaseArchitecture& a) { return a.ISCanUpperLevel(); });
}

std::vector<BaseArchitecture*> ArchitectureManager::GetAllArchitectureData(int32_t type) const {
    return All([&](const BaseArchitecture& a) { return KindOf(a) == type; });
}

std::vector<BaseArchitecture*> ArchitectureManager::GetAllCanUpLevelArchitectureData(int32_t type) const {
    return All([&](BaseArchitecture& a) { return KindOf(a) == type && a.ISCanUpperLevel(); });
}

BaseArchitecture* ArchitectureManager::GetBuildArchitectureData(int32_t type) const {
    return First([&](const BaseArchitecture& a) {
        const auto& info = *a.architectureInfo;
        // The type comes from the entry here and not through KindOf, so a differing config row has
        // no influence.
        return static_cast<int32_t>(info.architectureType) == type && info.level == 0 && info.isComplete;
    });
}

BaseArchitecture* ArchitectureManager::GetRandomArchitectureData(int32_t type) const {
    // Nothing is drawn by chance: as long as the list is unchanged, the same kind gives the same
    // object.
    return First([&](const BaseArchitecture& a) { return KindOf(a) == type; });
}

BaseArchitecture* ArchitectureManager::CheckBuildChangeArchitecture() const {
    // Both flags are needed: isTimeEnd says that the clock has run out, while isComplete stays
    // false until the player confirms.
    return First([](const BaseArchitecture& a) { return !a.architectureInfo->isComplete && a.architectureInfo->isTimeEnd; });
}

std::shared_ptr<ArchitectureConfigData> ArchitectureManager::GetArchitectureConfigData(ArchitectureType architectureType,
                                                                                       int32_t id) const {
    for (const auto& row : allArchitectureConfigData)
        if (row->architectureType == static_cast<int32_t>(architectureType) && row->id == id) return row;
    return nullptr;
}

std::shared_ptr<ArchitectureConfigData> ArchitectureManager::GetArchitectureConfigData(ArchitectureType architectureType) const {
    for (const auto& row : allArchitectureConfigData)
        if (row->architectureType == static_cast<int32_t>(architectureType)) return row;
    return nullptr;
}

std::vector<std::shared_ptr<ArchitectureConfigData>> ArchitectureManager::GetTypeAllData(int32_t type) const {
    std::vector<std::shared_ptr<ArchitectureConfigData>> out;
    for (const auto& row : allArchitectureConfigData)
        if (row->architectureType == type) out.push_back(row);
    return out;
}

namespace {
BaseArchitectureGroup* GroupOfDistrict(const ArchitectureManager& m, int32_t districtType) {
    switch (districtType) {
        case 0: return m.technologyDistrictGroup.get();
        case 1: return m.liveDistrictGroup.get();
        case 2: return nullptr;
        default: throw std::out_of_range("districtType");
    }
}
}  // namespace

void ArchitectureManager::AddArchitecture(const std::shared_ptr<ArchitectureConfigData>& data) {
    if (!data) return;
    // A null group, from district 2 or from a reference that was not set, makes the call do
    // nothing; an unknown district throws.
    if (BaseArchitectureGroup* group = GroupOfDistrict(*this, data->districtType)) group->CreateArchitectureObj(data);
}

void ArchitectureManager::RemoveArchitecture(const std::shared_ptr<ArchitectureConfigData>& data) {
    if (!data) return;
    if (BaseArchitectureGroup* group = GroupOfDistrict(*this, data->districtType)) group->RemoveArchitectureObj(*data);
}

}  // namespace game
