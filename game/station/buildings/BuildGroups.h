#pragma once
// The building groups under the build manager: each binds its children,
// named after the rows of its table, to those rows and their saved records.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/BuildingRows.h"
#include "game/config/ConfigEnums.h"
#include "game/station/buildings/BaseBuilding.h"

namespace engine {
class Transform;
}

namespace game {

class BaseBuildGroup : public engine::Behaviour {
public:
    BuildType buildType = BuildType::BuildShip;
    // In config-file order.
    std::vector<engine::Ref<BaseBuilding>> buildings;

    // Hooks, in slot order.
    virtual void ReadXlsxData() {}
    virtual void Init() {}

    // Fills the group, binds its records, then runs Init.
    void InitLevel();
    // The first building whose row has this id, or none.
    BaseBuilding* GetBuild(int32_t id) const;
    engine::Transform* GetFreeTrans() const;

protected:
    // For each row, the direct child of its name, bound to the row.
    void BindChildren(const std::vector<std::shared_ptr<BuildingConfigData>>& rows);
};

class ShipGroup : public BaseBuildGroup {
public:
    void ReadXlsxData() override;
    void Init() override { buildType = BuildType::BuildShip; }
};

class BuildFloorGroup : public BaseBuildGroup {
public:
    void ReadXlsxData() override;
    void Init() override { buildType = BuildType::BuildFloor; }
};

class BuildEnergyGroup : public BaseBuildGroup {
public:
    void ReadXlsxData() override;
    void Init() override { buildType = BuildType::BuildEnergy; }
};

class BuildCropGroup : public BaseBuildGroup {
public:
    void ReadXlsxData() override;
    void Init() override { buildType = BuildType::BuildCrop; }
};

// No scene object carries it.
class BuildProcessGroup : public BaseBuildGroup {
public:
    void Init() override { buildType = BuildType::BuildProcess; }
};

// A building with nothing of its own.
class ProcessBuilding : public BaseBuilding {};

// A component with a build type and a read of the saved records that
// nothing starts; the groups above do the binding.
class ReadData : public engine::Behaviour {
public:
    BuildType buildType = BuildType::BuildShip;

    void VisitFields(engine::Visitor& v) override;

private:
    // Walks the saved records of its build type and leaves them as they are.
    void InitData();
};

}  // namespace game
