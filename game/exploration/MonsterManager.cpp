/*
 * Supplies death effects and takes them back through PoolManager, using one string key in both
 * directions. When the pool has nothing to give, the template is loaded from DieEffectDir and
 * copied, and the copy is renamed to its key.
 */
#include "game/exploration/MonsterManager.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/PoolManager.h"

namespace game {

std::string MonsterManager::DieEffectKey(MonsterType type) { return std::string(MonsterTypeName(type)) + "DieEffect"; }

engine::GameObject* MonsterManager::GetDieEffect(MonsterType type) {
    return PoolManager::Instance()->GetItem(DieEffectKey(type), [this, type] { return CreateDieEffect(type); });
}

engine::GameObject* MonsterManager::CreateDieEffect(MonsterType type) {
    const std::string key = DieEffectKey(type);
    auto asset = engine::Resources::Load<engine::PrefabAsset>(DieEffectDir + key);
    if (!asset || !asset->prefab) {
        engine::Log::Error("MonsterManager: no death effect \"" + std::string(DieEffectDir) + key + "\"");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*asset->prefab);
    // RecycleDieEffect finds the pool by this name alone, so an effect must keep it for as long as
    // it is out.
    if (go) go->SetName(key);
    return go;
}

void MonsterManager::RecycleDieEffect(engine::GameObject* go) {
    if (go) PoolManager::Instance()->PushItem(go->name(), go, 0);
}

}  // namespace game
