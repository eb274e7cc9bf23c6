#pragma once
// The construction record of one station building, and a floating crystal
// present on the station.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "game/config/ConfigEnums.h"
#include "game/station/StationEnums.h"
#include "game/station/StationWorld.h"

namespace game {

struct ConstructInfo;
// The domains that ask the building tables (BuildData.cpp).
engine::Domain BuildingIdDomain(const ConstructInfo& info);
engine::Domain BuildingLevelDomain(const ConstructInfo& info);
// An id that must name a row of the kind's table (an entry naming none is dropped).
engine::Domain BuildingRowDomain(BuildType type);

struct ConstructInfo {
    BuildType type = BuildType::BuildShip;
    int32_t id = 0;
    int32_t index = 0;
    bool isComplete = false;
    bool isUnlock = false;
    float progressRate = 0;
    float progressTime = 0;
    glm::vec3 pos{0, 0, 0};
    float damageRate = 0;
    // -1: not built yet; 0: the first level built.
    int32_t level = -1;
    bool isSendTask = false;
    MachineState state = MachineState::Building;
    MachineState machineState = MachineState::Free;
    float machineProgress = 0;
    int32_t collectBeyond = 0;

    // Times are seconds of a build (a day at most); positions are the
    // station's, well inside 10 km.
    void VisitFields(engine::Visitor& v) {
        v("type", type, engine::Members(BuildType::BuildShip, BuildType::BuildFloor, "a building kind").Drop().Identifies());
        // An unfinished build must name a row of its kind's table: it would
        // hold the build queue for good.
        v("id", id, [this] { return BuildingIdDomain(*this); });
        v("index", index, engine::Count());
        v("isComplete", isComplete);
        v("isUnlock", isUnlock);
        v("progressRate", progressRate, engine::Range(0, 1));
        v("progressTime", progressTime, engine::Range(0, 86400 * 30));
        v("pos", pos, StationPosition());
        v("damageRate", damageRate, engine::Range(0, 1));
        // -1: not built; at most the row's best level (the station ship's 49).
        v("level", level, [this] { return BuildingLevelDomain(*this); });
        v("isSendTask", isSendTask);
        v("state", state,
          engine::Members(MachineState::Building, MachineState::Mild, "a machine state").ResetTo(MachineState::Building));
        v("machineState", machineState,
          engine::Members(MachineState::Building, MachineState::Mild, "a machine state").ResetTo(MachineState::Free));
        v("machineProgress", machineProgress, engine::Range(0, 1));
        v("collectBeyond", collectBeyond, engine::Count());
    }
};

struct FloatingsInfo {
    // The crystals drift between the station's walls (local to the crystal
    // group): x -65 to 45, z -5 to 85, at a height of 8. A crystal far beyond
    // them, further than the walls are apart, never comes back to be
    // collected: it is put back amid the walls.
    static constexpr float kWallsMinX = -65, kWallsMaxX = 45, kWallsMinZ = -5, kWallsMaxZ = 85, kFar = 110;
    static engine::Domain Positions() {
        return engine::Within(glm::vec3(kWallsMinX - kFar, -kFar, kWallsMinZ - kFar),
                              glm::vec3(kWallsMaxX + kFar, kFar, kWallsMaxZ + kFar))
            .ResetTo(glm::vec3((kWallsMinX + kWallsMaxX) / 2, 8, (kWallsMinZ + kWallsMaxZ) / 2));
    }

    FloatingType type = FloatingType::MetalNone;
    glm::vec3 pos{0, 0, 0};
    std::string name;

    void VisitFields(engine::Visitor& v) {
        v("type", type, engine::Members(FloatingType::MetalNone, FloatingType::Metal4, "a crystal kind").ResetTo(FloatingType::Metal1));
        v("pos", pos, Positions());
        v("name", name);
    }
};

}  // namespace game
