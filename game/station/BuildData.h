#pragma once
// The saved construction records of all station buildings.

#include <memory>
#include <string>
#include <vector>

#include "game/core/BaseData.h"
#include "game/config/BuildingRows.h"
#include "game/core/SharedFields.h"
#include "game/station/ConstructInfo.h"

namespace game {

class BuildData : public BaseData<BuildData> {
public:
    // Shared with the buildings and dialogs bound to them; only ever appended.
    std::vector<std::shared_ptr<ConstructInfo>> constructInfos;

    BuildData();

    using Record = std::shared_ptr<ConstructInfo>;
    using Row = std::shared_ptr<BuildingConfigData>;

    // All queries read the list in its order and never fail.
    Record GetConstructInfoByTypeAndId(BuildType type, int32_t id) const;
    std::vector<Record> GetConstructInfoByTypeAndId(BuildType type, const std::vector<int32_t>& ids) const;
    bool PartsIsComplete(BuildType type, int32_t id) const;
    std::vector<Record> GetCompleteConstructInfoList(BuildType type) const;
    // The first incomplete record of the type after position 0; the one at 0
    // only when no other follows it.
    Record GetCurNeedBuildConstructInfo(BuildType type) const;
    // The record's row: the first of its type's table with its id.
    static Row GetBuildConfig(const ConstructInfo& info);
    std::vector<Record> GetConstructInfoByMachineType(MachineType machineType) const;
    // The ship-building rows first, then the energy, crop and floor rows.
    static std::vector<Row> GetConfigDataByMachineType(MachineType machineType);
    // By the row's model folder, ignoring case; `isChinese` has no effect.
    std::vector<Record> GetConstructInfoByName(const std::string& name, bool isChinese) const;

    // Kinds and states out of their range, levels beyond the building's
    // table, and unfinished builds with no table row (which would hold the
    // build queue for good).
    void Mend(RecordMends& mends);

    void VisitFields(engine::Visitor& v);
};

}  // namespace game
