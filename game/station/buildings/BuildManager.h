#pragma once
// The build manager: finds its four groups, has them bind their buildings at
// creation, and answers which building stands for a (type, id) pair. It lives
// and dies with the station scene.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/config/BuildingRows.h"
#include "game/core/MonoSingleton.h"
#include "game/station/buildings/BuildGroups.h"

namespace game {

class BuildManager : public MonoSingleton<BuildManager> {
public:
    // True once a build manager has bound its buildings.
    static inline bool isInit = false;

    // Ship, floor, energy, crop.
    std::vector<engine::Ref<BaseBuildGroup>> buildGroups;
    engine::Ref<ShipGroup> shipGroup;
    engine::Ref<BuildFloorGroup> floorGroup;
    engine::Ref<BuildEnergyGroup> energyGroup;
    engine::Ref<BuildCropGroup> cropGroup;

    void Awake() override;
    void OnDestroy() override;
    // Hands a tap on a building's collider to it.
    void Update() override;

    BaseBuilding* GetBuilding(BuildType buildType, int32_t id) const;
    std::vector<BaseBuilding*> GetAllBaseBuild() const;
    std::vector<BaseBuilding*> GetRestRoom() const;
    std::vector<BaseBuilding*> GetTurretList() const;
    std::vector<BaseBuilding*> GetElectricBuildList() const;
    std::vector<BaseBuilding*> GetCropList() const;
    BaseBuilding* GetGranary() const;
    BaseBuilding* GetFloorByEnergy(int32_t id) const;
    engine::Transform* GetFreeTrans() const;
    engine::Transform* GetNearFreeTrans(const glm::vec3& currPosition) const;
    static bool IsProductBuild(const BuildingConfigData& data);

private:
    void InitGroups();
    std::vector<BaseBuilding*> EnergyNamed(const char* part, bool needRecord) const;
    engine::Ref<engine::GameObject> pressed;
};

}  // namespace game
