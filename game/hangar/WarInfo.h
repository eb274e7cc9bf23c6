#pragma once
// The saved war records: one per turret building, one per accumulator and
// one per pirate of a running wave, kept in the spacemen's saved record.

#include <algorithm>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "game/config/ConfigEnums.h"
#include "game/station/StationWorld.h"

namespace game {

struct TurretInfo;
struct ElectricInfo;
struct EnemyInfo;
// The domains that ask the tables (RoleData.cpp): the building the record
// belongs to must name a row of its kind's table; a level is -1 (not built)
// to the last row of the war building's table; the maximum health is at most
// its level's row's (the table's highest without one), the health at most
// the maximum.
engine::Domain WarBuildingIdDomain(BuildType type);
engine::Domain WarLevelDomain(const TurretInfo& info);
engine::Domain WarLevelDomain(const ElectricInfo& info);
engine::Domain WarTotalBloodDomain(const TurretInfo& info);
engine::Domain WarTotalBloodDomain(const ElectricInfo& info);
engine::Domain WarBloodDomain(const TurretInfo& info);
engine::Domain WarBloodDomain(const ElectricInfo& info);
engine::Domain EnemyIdDomain();
// 0 to `most` (a maximum the record or its row gives), named for the notes.
inline engine::Domain UpTo(float most, const char* what) {
    engine::Domain d = engine::Range(0, std::max(0.0f, most));
    d.what = what;
    return d;
}
// An interval of a war unit: an hour at most.
inline engine::Domain WarInterval() { return engine::Range(0, 3600); }

struct TurretInfo {
    BuildType type = BuildType::BuildEnergy;
    int32_t buildId = 0;
    int32_t level = 0;
    int32_t attack = 0;
    float blood = 0;
    float totalBlood = 0;
    float attackSpeed = 0;
    int32_t range = 0;

    void VisitFields(engine::Visitor& v) {
        v("type", type, engine::Members(BuildType::BuildShip, BuildType::BuildFloor, "a building kind").Drop().Identifies());
        v("buildId", buildId, [this] { return WarBuildingIdDomain(type); });
        v("level", level, [this] { return WarLevelDomain(*this); });
        v("attack", attack, engine::Count());
        v("blood", blood, [this] { return WarBloodDomain(*this); });
        v("totalBlood", totalBlood, [this] { return WarTotalBloodDomain(*this); });
        v("attackSpeed", attackSpeed, WarInterval());
        v("range", range, engine::Count());
    }
};

struct ElectricInfo {
    BuildType type = BuildType::BuildEnergy;
    int32_t buildId = 0;
    int32_t level = 0;
    float blood = 0;
    float totalBlood = 0;

    void VisitFields(engine::Visitor& v) {
        v("type", type, engine::Members(BuildType::BuildShip, BuildType::BuildFloor, "a building kind").Drop().Identifies());
        v("buildId", buildId, [this] { return WarBuildingIdDomain(type); });
        v("level", level, [this] { return WarLevelDomain(*this); });
        v("blood", blood, [this] { return WarBloodDomain(*this); });
        v("totalBlood", totalBlood, [this] { return WarTotalBloodDomain(*this); });
    }
};

struct EnemyInfo {
    // Counts the records made in this run.
    static inline int32_t sIdx = 0;

    int32_t idx = sIdx++;
    int32_t id = 0;
    std::string name;
    float blood = 0;
    float totalBlood = 0;
    float atk = 0;
    float moveSpeed = 0;
    int32_t atkDistance = 0;
    float atkInterval = 0;
    glm::vec3 spawnPos{0, 0, 0};
    glm::vec3 worldPos{0, 0, 0};

    // A pirate lost out of the station comes out of the first black hole again.
    void VisitFields(engine::Visitor& v) {
        v("idx", idx, engine::Count());
        v("id", id, [] { return EnemyIdDomain(); });
        v("name", name);
        v("blood", blood, [this] { return UpTo(totalBlood, "at most its totalBlood"); });
        v("totalBlood", totalBlood, engine::AtLeast(0));
        v("atk", atk, engine::AtLeast(0));
        // The station is crossed in a second at most.
        v("moveSpeed", moveSpeed, engine::Range(0, 1000));
        v("atkDistance", atkDistance, engine::Count());
        v("atkInterval", atkInterval, WarInterval());
        v("spawnPos", spawnPos, StationPosition().ResetTo(kPirateGatePos));
        v("worldPos", worldPos, StationPosition().ResetTo(kPirateGatePos));
    }
};

}  // namespace game
