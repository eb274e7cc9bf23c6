#pragma once
// Scene objects kept for reuse, grouped by a sign. Taking reuses the oldest
// pooled object or makes one through the caller's maker; returning waits a
// delay of game time and then parks the object inactive at the scene root.

#include <cstdint>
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
    struct Pool {
        // Taken from the front and given back at the end: a deque, so a take
        // does not shift the whole pool.
        List items;
        // The objects as they went in, alongside `items`, and how often each
        // is there: a return looks through the pool for itself only when its
        // address is held (a spark pool runs to hundreds).
        std::deque<engine::GameObject*> raw;
        std::unordered_map<engine::GameObject*, uint32_t> held;
    };
    // `pool` is the sign's own: the map's entries stay where they are.
    static engine::Routine PushRoutine(Pool* pool, engine::Ref<engine::GameObject> go, float delay);

    std::unordered_map<std::string, Pool> dic;
};

}  // namespace game
