#pragma once
// The saved open state of the station's districts.

#include <cstdint>
#include <vector>

#include "game/config/RowIds.h"
#include "game/core/BaseData.h"

namespace game {

struct UnlockDistrictInfo {
    int32_t id = 0;
    // 0 closed, 2 open.
    int32_t status = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id, engine::IdOf(RowIds<UnlockDistrictConfigDatabase>::Set("district row")).Identifies());
        v("status", status, engine::Members(0, 2, "a district state").ResetTo(0));
    }
};

class UnlockDistrictData : public BaseData<UnlockDistrictData> {
public:
    std::vector<UnlockDistrictInfo> UnlockDistrictInfos;

    // District 0 is open from the start.
    UnlockDistrictData() { UnlockDistrictInfos.push_back({0, 2}); }

    // The entry of that district is open (status 2); a missing entry is closed.
    bool CheckDistrictIsUnlock(int32_t id) const {
        for (const auto& info : UnlockDistrictInfos)
            if (info.id == id) return info.status == 2;
        return false;
    }

    // A filled list (see UnlockDistrictManager::InitData) that lacks a
    // district of the table gets that district, closed: without an entry its
    // opening would store nothing.
    void Mend(RecordMends& mends);

    void VisitFields(engine::Visitor& v) { v("UnlockDistrictInfos", UnlockDistrictInfos); }
};

}  // namespace game
