#pragma once
// The district groups of the architecture group template: each child of the
// template carries a group and a district whose children are its slots; the
// group makes one architecture object per district row and binds it to its
// saved entry, creating the entry the first time.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/DistrictRows.h"
#include "game/config/ConfigEnums.h"

namespace engine {
class GameObject;
}

namespace game {

class BaseArchitecture;
struct ArchitectureInfo;

// The slots of a district: its children in order, keyed (0, 0), (0, 1), ...
class BaseDistrict : public engine::Behaviour {
public:
    float mapUnit = 1;
    glm::vec2 bigMapCount{0, 0};
    float bigMapInterval = 4;
    glm::vec2 littleMapCount{0, 0};
    float littleMapInterval = 0.1f;
    glm::vec2 bigMapWH{0, 0};
    std::map<std::pair<int32_t, int32_t>, engine::Ref<engine::GameObject>> dic;

    void Init();
    void GetOneDimension();
    // Moves the architecture onto its slot; a missing slot is logged and the
    // architecture stands at the district's origin.
    void AddBuild(BaseArchitecture* architecture);
    void VisitFields(engine::Visitor& v) override;
};

class BaseArchitectureGroup : public engine::Behaviour {
public:
    engine::Ref<BaseDistrict> district;

    virtual void Init();
    virtual void ReadXlsxData() {}
    void CreateArchitectureObj(const std::shared_ptr<ArchitectureConfigData>& row);
    std::shared_ptr<ArchitectureInfo> ArchitectureInfoAllot(const ArchitectureConfigData& row);
    static BaseArchitecture* AddArchitecture(ArchitectureType type, engine::GameObject* go);
    void RemoveArchitectureObj(const ArchitectureConfigData& row);

protected:
    // Binds or creates every row of the table, in file order.
    void CreateArchitectureDataObj(const std::vector<std::shared_ptr<ArchitectureConfigData>>& rows);
    void ShowArchitecture(const std::shared_ptr<ArchitectureConfigData>& row, std::shared_ptr<ArchitectureInfo> entry);
    engine::GameObject* NewArchitectureObject(const ArchitectureConfigData& row);
};

class TechnologyDistrictGroup : public BaseArchitectureGroup {
public:
    std::shared_ptr<TechnologyDistrictConfigDatabase> configDatabase;

    void Init() override;
    void ReadXlsxData() override;
};

class LiveArchitectureGroup : public BaseArchitectureGroup {
public:
    std::shared_ptr<LiveDistrictConfigDatabase> configDatabase;

    void Init() override;
    void ReadXlsxData() override;
};

// It initialises its district and creates nothing.
class WorkArchitectureGroup : public BaseArchitectureGroup {};

}  // namespace game
