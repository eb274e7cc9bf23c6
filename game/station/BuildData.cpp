#include "game/station/BuildData.h"

#include "game/core/AutoSave.h"

namespace game {

AUTOSAVE_RECORD(BuildData);

BuildData::BuildData() {
    auto add = [this](BuildType type, int32_t id, bool complete, int32_t level) {
        auto info = std::make_shared<ConstructInfo>();
        info->type = type;
        info->id = id;
        info->isComplete = complete;
        info->level = level;
        constructInfos.push_back(std::move(info));
    };
    // The station ship, the technology building (not yet built) and the five big-farm areas.
    add(BuildType::BuildShip, 0, true, 0);
    add(BuildType::BuildEnergy, 0, false, -1);
    for (int32_t id = 1000; id <= 1004; ++id) add(BuildType::BuildEnergy, id, true, 0);
}

void BuildData::VisitFields(engine::Visitor& v) { v("constructInfos", constructInfos); }

}  // namespace game
