#pragma once
// Scene objects kept for reuse, grouped by a sign. Taking reuses the oldest
// pooled object or makes one through the caller's maker; returning waits a
// delay of game time and then parks the object inactive at the scene root.

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/NormalSingleton.h"

namespace game {

class PoolManager : public NormalSingleton<PoolManager> {
public:
    using Handler = std::function<engine::GameObject*()>;

    engine::GameObject* GetItem(const std::string& sign, const Handler& handler, bool active = true);
    // Runs on the persistent routine runner, so it completes whatever happens
    // to the caller.
    void PushItem(const std::string& sign, engine::GameObject* go, float delay = 0);

    // The pooled objects of a sign, oldest first (destroyed ones read as null).
    using List = std::deque<engine::Ref<engine::GameObject>>;
    const List* Pooled(const std::string& sign) const;

private:
    friend class NormalSingleton<PoolManager>;
    PoolManager() = default;
    // `list` is the sign's own: the map's entries stay where they are.
    static engine::Routine PushRoutine(List* list, engine::Ref<engine::GameObject> go, float delay);

    // Taken from the front and given back at the end: a deque, so a take
    // does not shift the whole pool.
    std::unordered_map<std::string, List> dic;
};

}  // namespace game
