#pragma once
// The saved construction records of all station buildings.

#include <memory>
#include <vector>

#include "game/core/BaseData.h"
#include "game/core/SharedFields.h"
#include "game/station/ConstructInfo.h"

namespace game {

class BuildData : public BaseData<BuildData> {
public:
    // Shared with the buildings and dialogs bound to them; only ever appended.
    std::vector<std::shared_ptr<ConstructInfo>> constructInfos;

    BuildData();

    void VisitFields(engine::Visitor& v);
};

}  // namespace game
