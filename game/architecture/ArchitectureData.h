#pragma once
// The saved entries of the architectures in the technology and living districts.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "game/config/ConfigEnums.h"
#include "game/core/BaseData.h"
#include "game/core/SharedFields.h"

namespace game {

// The enumeration name of a kind ("RolledSteelProduct"); empty outside it.
const char* ArchitectureTypeName(ArchitectureType type);

struct ArchitectureInfo;
// The domains that ask the district tables (ArchitectureData.cpp).
engine::Domain ArchitectureIdDomain(const ArchitectureInfo& info);
engine::Domain ArchitectureLevelDomain(const ArchitectureInfo& info);
// The slots its district's table places architectures at.
engine::Domain ArchitecturePosDomain(const ArchitectureInfo& info);

struct ArchitectureInfo {
    ArchitectureType architectureType = ArchitectureType::Technology;
    int32_t id = 0;
    DistrictType districtType = DistrictType::TechnologyDistrict;
    int32_t index = 0;
    // True while idle; false while a build or upgrade runs.
    bool isComplete = true;
    // The running build's time is up and its completion button waits.
    bool isTimeEnd = false;
    float progressRate = 0;
    glm::vec2 pos{0, 0};
    // -1 locked, 0 unlocked but not built, 1 or more built at that level.
    int32_t level = -1;
    float machineProgress = 0;
    int32_t machineProgressCount = 0;
    bool iSMax = false;

    void VisitFields(engine::Visitor& v) {
        // None (100) is no architecture.
        v("architectureType", architectureType,
          engine::Members(ArchitectureType::Technology, ArchitectureType::ExhibitionHallCounter, "an architecture kind")
              .Drop()
              .Identifies());
        // An unfinished build must name a row of its district's table: it
        // would hold every later build for good.
        v("id", id, [this] { return ArchitectureIdDomain(*this); });
        v("districtType", districtType,
          engine::Members(DistrictType::TechnologyDistrict, DistrictType::LiveDistrict, "a district of architectures")
              .Drop()
              .Identifies());
        v("index", index, engine::Count());
        v("isComplete", isComplete);
        v("isTimeEnd", isTimeEnd);
        v("progressRate", progressRate, engine::Range(0, 1));
        v("pos", pos, [this] { return ArchitecturePosDomain(*this); });
        v("level", level, [this] { return ArchitectureLevelDomain(*this); });
        v("machineProgress", machineProgress, engine::Range(0, 1));
        v("machineProgressCount", machineProgressCount, engine::Count());
        v("iSMax", iSMax);
    }
};

class ArchitectureData : public BaseData<ArchitectureData> {
public:
    // Shared with the architecture objects bound to them, in creation order.
    std::vector<std::shared_ptr<ArchitectureInfo>> architectureInfos;

    ArchitectureData();

    // Whether some build or upgrade runs or waits for its completion tap.
    bool IsBuilding() const;
    // The entries of this kind whose level is not 0.
    std::vector<std::shared_ptr<ArchitectureInfo>> GetTypeCount(int32_t architectureType) const;
    // The first entry of this kind and id, or null.
    std::shared_ptr<ArchitectureInfo> GetArchitectureInfo(int32_t architectureType, int32_t id) const;
    // The technology centre: the first entry of district 0 with id 0, or null.
    std::shared_ptr<ArchitectureInfo> GetTechnologyCentre() const;

    void VisitFields(engine::Visitor& v) { v("architectureInfos", architectureInfos); }
};

}  // namespace game
