#pragma once
// Class-wide values of the running game shared by the buildings; not saved.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

struct BuildGlobal {
    static inline std::vector<engine::Ref<engine::Transform>> standPosList;
    static inline std::vector<engine::Ref<engine::Transform>> buildAfterList;
    static inline std::vector<engine::Ref<engine::Transform>> buildBeforeList;
    static inline bool isCanRotate = true;
    // Level of the technology building: the gate of every upgrade.
    static inline int32_t technologyLevel = -1;
    // Civilisation level last announced to the player.
    static inline int32_t recodeLevel = 0;
    // Station-ship levels per ship model stage.
    static inline int32_t shipStage = 10;

    // Back to the start values (a new run, a test).
    static void Reset() {
        standPosList.clear();
        buildAfterList.clear();
        buildBeforeList.clear();
        isCanRotate = true;
        technologyLevel = -1;
        recodeLevel = 0;
        shipStage = 10;
    }
};

}  // namespace game
