#include "game/core/PoolManager.h"

#include <algorithm>

#include "game/core/CoroutineManager.h"

namespace game {

engine::GameObject* PoolManager::GetItem(const std::string& sign, const Handler& handler, bool active) {
    Pool& pool = dic[sign];
    engine::GameObject* go = nullptr;
    if (!pool.items.empty()) {
        go = pool.items.front().get();
        pool.items.pop_front();
        auto held = pool.held.find(pool.raw.front());
        if (--held->second == 0) pool.held.erase(held);
        pool.raw.pop_front();
    }
    // A pooled object destroyed meanwhile is dropped and replaced.
    if (!go && handler) go = handler();
    if (active && go) go->SetActive(true);
    return go;
}

void PoolManager::PushItem(const std::string& sign, engine::GameObject* go, float delay) {
    Pool& pool = dic[sign];
    if (!go) return;
    CoroutineManager::Instance()->ExecuteOnce(PushRoutine(&pool, engine::Ref<engine::GameObject>(go), delay));
}

engine::Routine PoolManager::PushRoutine(Pool* pool, engine::Ref<engine::GameObject> go, float delay) {
    co_yield engine::WaitForSeconds(delay);
    engine::GameObject* obj = go.get();
    if (!obj) co_return;
    // A live entry for obj has obj's address; a held address may also be a
    // destroyed object's, so only then is the pool looked through.
    const List& list = pool->items;
    if (pool->held.contains(obj) &&
        std::any_of(list.begin(), list.end(), [&](const engine::Ref<engine::GameObject>& r) { return r.get() == obj; }))
        co_return;
    pool->items.push_back(go);
    pool->raw.push_back(obj);
    ++pool->held[obj];
    obj->transform()->SetParent(nullptr);
    obj->SetActive(false);
}

const PoolManager::List* PoolManager::Pooled(const std::string& sign) const {
    auto it = dic.find(sign);
    return it == dic.end() ? nullptr : &it->second.items;
}

}  // namespace game
