#pragma once
// The station workers in the scene: creation from the saved entries and
// unlocking.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "game/core/MonoSingleton.h"
#include "game/station/RoleData.h"
#include "game/station/SpaceMan.h"

namespace game {

class RoleManager : public MonoSingleton<RoleManager> {
public:
    // Where an unlocked worker appears when no spawn point is given.
    static constexpr glm::vec3 kDefaultSpawnPos{-37, 6, -52};

    // The workers created so far, in creation order.
    std::vector<engine::Ref<SpaceMan>> spacemanList;

    // Unlocks the saved worker with this id and creates him at `spawnPos`
    // (the default spot for the zero vector); null when no saved worker has
    // the id or he cannot be created.
    SpaceMan* UnlockSpaceman(int32_t id, const glm::vec3& spawnPos);
    // The first created worker with this id, or null.
    SpaceMan* GetSpaceman(int32_t id);

private:
    SpaceMan* CreatSpaceman(const std::shared_ptr<SpacemanInfo>& spacemanInfo);

    std::map<int32_t, std::shared_ptr<engine::PrefabAsset>> spacemanPrefabs;
};

}  // namespace game
