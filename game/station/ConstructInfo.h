#pragma once
// The construction record of one station building, and a floating crystal
// present on the station.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "game/config/ConfigEnums.h"
#include "game/station/StationEnums.h"

namespace game {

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

    void VisitFields(engine::Visitor& v) {
        v("type", type);
        v("id", id);
        v("index", index);
        v("isComplete", isComplete);
        v("isUnlock", isUnlock);
        v("progressRate", progressRate);
        v("progressTime", progressTime);
        v("pos", pos);
        v("damageRate", damageRate);
        v("level", level);
        v("isSendTask", isSendTask);
        v("state", state);
        v("machineState", machineState);
        v("machineProgress", machineProgress);
        v("collectBeyond", collectBeyond);
    }
};

struct FloatingsInfo {
    // The crystals drift between the station's walls (local to the crystal
    // group): x -65 to 45, z -5 to 85. A crystal far beyond them, further
    // than the walls are apart, never comes back to be collected.
    static constexpr float kWallsMinX = -65, kWallsMaxX = 45, kWallsMinZ = -5, kWallsMaxZ = 85, kFar = 110;

    FloatingType type = FloatingType::MetalNone;
    glm::vec3 pos{0, 0, 0};
    std::string name;

    void VisitFields(engine::Visitor& v) {
        v("type", type);
        v("pos", pos);
        v("name", name);
    }
};

}  // namespace game
