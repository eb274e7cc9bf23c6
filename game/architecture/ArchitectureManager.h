#pragma once
// The architectures of the station scene: built from the district group
// template every time the station scene is set up, and found through the
// lookups below.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/config/ConfigEnums.h"
#include "game/config/DistrictRows.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class GameObject;
}

namespace game {

class BaseArchitecture;
class DisposeArchitecturePrefab;
class LiveArchitectureGroup;
class TechnologyDistrictGroup;
class WorkArchitectureGroup;

class ArchitectureManager : public MonoSingleton<ArchitectureManager> {
public:
    static constexpr const char* GroupTemplatePath = "Prefabs/Scene/Architecture/ArchitectureGroup";

    // The root of the instantiated group template.
    engine::Ref<engine::GameObject> architectureParent;
    engine::Ref<LiveArchitectureGroup> liveDistrictGroup;
    engine::Ref<TechnologyDistrictGroup> technologyDistrictGroup;
    engine::Ref<WorkArchitectureGroup> workArchitectureGroup;
    // Every architecture object, in creation order.
    std::vector<engine::Ref<engine::GameObject>> architecturesGroup;
    // The rows of both district tables, appended by the groups.
    std::vector<std::shared_ptr<ArchitectureConfigData>> allArchitectureConfigData;

    // Builds the groups anew and raises "EventMainTaskLevelRefresh".
    void Init();
    // Hands a press on a model's collider and its release to the model.
    void Update() override;

    BaseArchitecture* GetArchitectureData(int32_t architectureType, int32_t id) const;
    BaseArchitecture* GetArchitectureData(ArchitectureType architectureType, int32_t id) const {
        return GetArchitectureData(static_cast<int32_t>(architectureType), id);
    }
    // Same district and id as the row.
    BaseArchitecture* GetArchitectureData(const ArchitectureConfigData& data) const;
    // The first of this kind that may go up a level.
    BaseArchitecture* GetArchitectureData(int32_t type) const;
    // The first of any kind that may go up a level.
    BaseArchitecture* GetArchitectureData() const;
    std::vector<BaseArchitecture*> GetAllArchitectureData(int32_t type) const;
    std::vector<BaseArchitecture*> GetAllCanUpLevelArchitectureData(int32_t type) const;
    // The first of this kind unlocked and never built (level 0, idle).
    BaseArchitecture* GetBuildArchitectureData(int32_t type) const;
    // The first of this kind.
    BaseArchitecture* GetRandomArchitectureData(int32_t type) const;
    // The first whose build or upgrade time is up and that waits for its
    // completion tap, or null.
    BaseArchitecture* CheckBuildChangeArchitecture() const;
    std::shared_ptr<ArchitectureConfigData> GetArchitectureConfigData(ArchitectureType architectureType, int32_t id) const;
    std::shared_ptr<ArchitectureConfigData> GetArchitectureConfigData(ArchitectureType architectureType) const;
    std::vector<std::shared_ptr<ArchitectureConfigData>> GetTypeAllData(int32_t type) const;
    // By the row's district: 0 technology, 1 living, 2 nothing; others throw std::out_of_range.
    void AddArchitecture(const std::shared_ptr<ArchitectureConfigData>& data);
    void RemoveArchitecture(const std::shared_ptr<ArchitectureConfigData>& data);

private:
    // The model the pointer went down on.
    engine::Ref<DisposeArchitecturePrefab> pressedModel;

    template <class Pred>
    BaseArchitecture* First(Pred pred) const;
    template <class Pred>
    std::vector<BaseArchitecture*> All(Pred pred) const;
};

}  // namespace game
