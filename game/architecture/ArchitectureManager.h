#pragma once
// The architectures of the station scene: built from the district group
// template every time the station scene is set up. So far the template and
// its groups.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class GameObject;
}

namespace game {

class BaseArchitecture;

class ArchitectureManager : public MonoSingleton<ArchitectureManager> {
public:
    static constexpr const char* GroupTemplatePath = "Prefabs/Scene/Architecture/ArchitectureGroup";

    // The root of the instantiated group template.
    engine::Ref<engine::GameObject> architectureParent;
    // Every architecture object, in creation order.
    std::vector<engine::Ref<engine::GameObject>> architecturesGroup;

    // Builds the groups anew and raises "EventMainTaskLevelRefresh".
    void Init();
    // The first architecture whose build or upgrade time is up and that
    // waits for its completion tap, or null.
    BaseArchitecture* CheckBuildChangeArchitecture() const;
    // The first architecture object of that config type and id, or null.
    BaseArchitecture* GetArchitectureData(int32_t architectureType, int32_t id) const;
};

}  // namespace game
