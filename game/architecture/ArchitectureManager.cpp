#include "game/architecture/ArchitectureManager.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/BaseArchitectureGroup.h"
#include "game/core/EventManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ArchitectureManager);
ENGINE_REGISTER_CLASS(BaseArchitectureGroup);

void ArchitectureManager::Init() {
    architecturesGroup.clear();
    auto asset = engine::Resources::Load<engine::PrefabAsset>(GroupTemplatePath);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("ArchitectureManager: the template \"") + GroupTemplatePath + "\" is missing");
    } else if (engine::GameObject* root = engine::Instantiate(*asset->prefab)) {
        architectureParent = engine::Ref<engine::GameObject>(root);
        for (engine::Transform* child : root->transform()->Children())
            if (auto* group = child->gameObject()->GetComponent<BaseArchitectureGroup>()) group->Init();
    }
    EventManager::Instance()->TriggerEvent("EventMainTaskLevelRefresh");
}

}  // namespace game

namespace game {

BaseArchitecture* ArchitectureManager::CheckBuildChangeArchitecture() const {
    for (const auto& go : architecturesGroup) {
        auto* architecture = go ? go->GetComponent<BaseArchitecture>() : nullptr;
        if (!architecture || !architecture->architectureInfo) continue;
        if (architecture->architectureInfo->isTimeEnd && !architecture->architectureInfo->isComplete)
            return architecture;
    }
    return nullptr;
}

BaseArchitecture* ArchitectureManager::GetArchitectureData(int32_t architectureType, int32_t id) const {
    for (const auto& go : architecturesGroup) {
        auto* architecture = go ? go->GetComponent<BaseArchitecture>() : nullptr;
        const auto* info = architecture ? architecture->architectureInfo.get() : nullptr;
        if (info && static_cast<int32_t>(info->architectureType) == architectureType && info->id == id)
            return architecture;
    }
    return nullptr;
}

}  // namespace game
