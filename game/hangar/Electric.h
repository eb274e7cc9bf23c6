#pragma once
// The defence part of an accumulator building: its health entry, repair
// healing and the end of a maintenance.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/config/ConfigEnums.h"

namespace game {

struct ElectricInfo {
    BuildType type = BuildType::BuildEnergy;
    int32_t buildId = 0;
    int32_t level = 0;
    float blood = 0;
    float totalBlood = 0;

    void VisitFields(engine::Visitor& v) {
        v("type", type);
        v("buildId", buildId);
        v("level", level);
        v("blood", blood);
        v("totalBlood", totalBlood);
    }
};

class Electric : public engine::Behaviour {
public:
    // The saved entry of this accumulator, made from its level's row when
    // the save has none; none when the building has no row yet.
    std::shared_ptr<ElectricInfo> Info();
    // Heals by `amount` (clamped to the whole); true once whole. False
    // without an entry or at no health.
    bool AutoAddBlood(float amount);
    // A finished repair: whole again and free to work.
    void OnMaintainOver();

    void OnSetConstructInfo() {}
    void OnLevelUp(int32_t) {}

    bool isFullBreak = true;

private:
    void Store();
    std::shared_ptr<ElectricInfo> info;
};

}  // namespace game
