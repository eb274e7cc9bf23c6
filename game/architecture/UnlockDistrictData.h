#pragma once
// The saved open state of the station's districts.

#include <cstdint>
#include <vector>

#include "game/core/BaseData.h"

namespace game {

struct UnlockDistrictInfo {
    int32_t id = 0;
    // 0 closed, 2 open.
    int32_t status = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("status", status);
    }
};

class UnlockDistrictData : public BaseData<UnlockDistrictData> {
public:
    std::vector<UnlockDistrictInfo> UnlockDistrictInfos;

    // District 0 is open from the start.
    UnlockDistrictData() { UnlockDistrictInfos.push_back({0, 2}); }

    void VisitFields(engine::Visitor& v) { v("UnlockDistrictInfos", UnlockDistrictInfos); }
};

}  // namespace game
