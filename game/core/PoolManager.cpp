#include "game/core/PoolManager.h"

#include <algorithm>

#include "game/core/CoroutineManager.h"

namespace game {

engine::GameObject* PoolManager::GetItem(const std::string& sign, const Handler& handler, bool active) {
    auto& list = dic[sign];
    engine::GameObject* go = nullptr;
    if (!list.empty()) {
        go = list.front().get();
        list.pop_front();
    }
    // A pooled object destroyed meanwhile is dropped and replaced.
    if (!go && handler) go = handler();
    if (active && go) go->SetActive(true);
    return go;
}

void PoolManager::PushItem(const std::string& sign, engine::GameObject* go, float delay) {
    List& list = dic[sign];
    if (!go) return;
    CoroutineManager::Instance()->ExecuteOnce(PushRoutine(&list, engine::Ref<engine::GameObject>(go), delay));
}

engine::Routine PoolManager::PushRoutine(List* pool, engine::Ref<engine::GameObject> go, float delay) {
    co_yield engine::WaitForSeconds(delay);
    engine::GameObject* obj = go.get();
    if (!obj) co_return;
    List& list = *pool;
    if (std::any_of(list.begin(), list.end(), [&](const engine::Ref<engine::GameObject>& r) { return r.get() == obj; }))
        co_return;
    list.push_back(go);
    obj->transform()->SetParent(nullptr);
    obj->SetActive(false);
}

const PoolManager::List* PoolManager::Pooled(const std::string& sign) const {
    auto it = dic.find(sign);
    return it == dic.end() ? nullptr : &it->second;
}

}  // namespace game
