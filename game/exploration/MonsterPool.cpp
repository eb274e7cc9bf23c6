/*
 * Keeps one template per pooled kind and turns them into live monsters through PoolManager, which
 * is keyed by the kind's name. Init has to run, and its loads have to arrive, before a new monster
 * can be made. AcquireMonster resets whatever it gets, pooled or new, and RecycleMonster finds the
 * way back from the object's MonsterProprety.
 */
#include "game/exploration/MonsterPool.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/core/PoolManager.h"
#include "game/core/res/ResManager.h"
#include "game/exploration/MonsterProprety.h"

namespace game {

ENGINE_REGISTER_CLASS(MonsterPool);

void MonsterPool::Init() {
    static constexpr MonsterType kPooled[] = {MonsterType::StudMonster, MonsterType::FireBrainMonster,
                                              MonsterType::TurtleMonster, MonsterType::ElectricEelMonster,
                                              MonsterType::BoomMonster};
    // The callback can run after this component is gone, so it holds a Ref and tests it. A failed
    // load leaves the kind out of monsterDic.
    engine::Ref<MonsterPool> self(this);
    for (MonsterType type : kPooled) {
        ResManager::Instance()->GetAssetByName<engine::PrefabAsset>(
            MonsterTypeName(type), [self, type](std::shared_ptr<engine::PrefabAsset> asset) {
                if (self && asset) self->monsterDic[type] = asset;
            });
    }
}

engine::GameObject* MonsterPool::AcquireMonster(MonsterType type, const glm::vec3& pos) {
    engine::GameObject* go =
        PoolManager::Instance()->GetItem(MonsterTypeName(type), [this, type]() -> engine::GameObject* {
            auto it = monsterDic.find(type);
            if (it == monsterDic.end() || !it->second || !it->second->prefab) {
                engine::Log::Error(std::string("MonsterPool: no template for ") + MonsterTypeName(type) +
                                   "; no monster is made");
                return nullptr;
            }
            return engine::Instantiate(*it->second->prefab);
        });
    if (!go) return nullptr;
    // A pooled one stood where it was parked.
    go->transform()->SetPosition(pos);
    // The quaternion takes w first, so this is no rotation at all and clears the heading of the
    // monster's earlier life.
    go->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    go->SetActive(true);
    if (auto* collider = go->GetComponent<engine::Collider>()) collider->SetEnabled(true);
    return go;
}

// The pool is chosen by the record's type, so that must not change while the monster is out. An
// object without a record is left where it is.
void MonsterPool::RecycleMonster(engine::GameObject* go) {
    const MonsterProprety* p = go ? go->GetComponent<MonsterProprety>() : nullptr;
    if (p) PoolManager::Instance()->PushItem(MonsterTypeName(p->type), go, 0);
}

}  // namespace game
