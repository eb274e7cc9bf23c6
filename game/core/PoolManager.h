#pragma once
// Scene objects kept for reuse, grouped by a sign. Taking reuses the oldest
// pooled object or makes one through the caller's maker; returning waits a
// delay of game time and then parks the object inactive at the scene root.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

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
    const std::vector<engine::Ref<engine::GameObject>>* Pooled(const std::string& sign) const;

private:
    friend class NormalSingleton<PoolManager>;
    PoolManager() = default;
    engine::Routine PushRoutine(std::string sign, engine::Ref<engine::GameObject> go, float delay);

    std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> dic;
};

}  // namespace game
