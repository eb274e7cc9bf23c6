#include "game/station/RoleManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace game {

ENGINE_REGISTER_CLASS(RoleManager);

SpaceMan* RoleManager::UnlockSpaceman(int32_t id, const glm::vec3& spawnPos) {
    std::shared_ptr<SpacemanInfo> info = RoleData::Instance()->GetSpacemanInfo(id);
    if (!info) return nullptr;
    info->isUnlock = true;
    info->worldPos = spawnPos == glm::vec3(0, 0, 0) ? kDefaultSpawnPos : spawnPos;
    return CreatSpaceman(info);
}

SpaceMan* RoleManager::GetSpaceman(int32_t id) {
    for (const auto& ref : spacemanList) {
        SpaceMan* man = ref.get();
        if (man && man->Info && man->Info->id == id) return man;
    }
    return nullptr;
}

SpaceMan* RoleManager::CreatSpaceman(const std::shared_ptr<SpacemanInfo>& spacemanInfo) {
    if (!spacemanInfo || !spacemanInfo->isUnlock) return nullptr;
    if (SpaceMan* existing = GetSpaceman(spacemanInfo->id)) {
        existing->transform()->SetPosition(spacemanInfo->worldPos);
        return existing;
    }
    auto& prefab = spacemanPrefabs[spacemanInfo->id];
    const std::string path = "Prefabs/Scene/Role/Role_" + std::to_string(spacemanInfo->id + 1);
    if (!prefab) prefab = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!prefab || !prefab->prefab) {
        // The entry stays unlocked; the worker is made on the next attempt.
        spacemanPrefabs.erase(spacemanInfo->id);
        engine::Log::Error("RoleManager: the spaceman template \"" + path + "\" cannot be loaded");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*prefab->prefab);
    SpaceMan* man = go ? go->GetComponent<SpaceMan>() : nullptr;
    if (!man) {
        engine::Log::Error("RoleManager: the spaceman template \"" + path + "\" has no SpaceMan component");
        if (go) engine::Object::DestroyImmediate(go);
        return nullptr;
    }
    man->Init(spacemanInfo);
    spacemanList.emplace_back(man);
    return man;
}

}  // namespace game
