#pragma once
// The saved global task record; the main line is in MainLineTaskData.h.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/config/ConfigEnums.h"
#include "game/config/RowIds.h"
#include "game/core/BaseData.h"
#include "game/core/SharedFields.h"
#include "game/tasks/MainLineTaskData.h"

namespace game {

struct GlobalTaskData;
// The layer its task's row gives.
engine::Domain GlobalTaskLayerDomain(const GlobalTaskData& task);

struct GlobalTaskData {
    float taskRate = 0;
    int32_t id = 0;
    int32_t layer = 0;
    TaskStatus status = TaskStatus::None;

    void VisitFields(engine::Visitor& v) {
        v("taskRate", taskRate, engine::Range(0, 1));
        v("id", id, engine::IdOf(RowIds<GlobalTaskConfigDatabase>::Set("global task row")));
        v("layer", layer, [this] { return GlobalTaskLayerDomain(*this); });
        v("status", status, engine::Members(TaskStatus::Complete, TaskStatus::Reward, "a task status").ResetTo(TaskStatus::None));
    }
};

enum class WorldTaskStep : int32_t { None = 0, Select = 1, Go = 2, Working = 3, Back = 4 };

// One galaxy task: a GalaxyTask row sent out with a ship. The task dialog
// has a row for it and the checker front its questions; no list holds one.
struct WorldTaskData {
    int32_t id = 0;
    TaskStatus status = TaskStatus::None;
    WorldTaskStep step = WorldTaskStep::Select;
    float taskRate = 0;
    int32_t shipId = 0;
    bool isRepeat = false;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("status", status);
        v("step", step);
        v("taskRate", taskRate);
        v("shipId", shipId);
        v("isRepeat", isRepeat);
    }
    // The entry as JSON, in its saved form.
    std::string ToString() const;
};

// The global tasks: a row enters once every layer it waits for holds a
// claimed task, and open tasks are tested again at each station event that
// can satisfy them. The views claim; this record only adds and completes.
class TaskData : public BaseData<TaskData> {
public:
    // Every task ever added, claimed ones too, sorted by id.
    std::vector<std::shared_ptr<GlobalTaskData>> globalTaskDatas;

    void Startup() override;
    // Adds every in-use row whose awaited layers each hold a claimed task.
    void CheckGlobalTaskData();
    // The existing task with that id, or a new tested one; layer -1 takes the
    // row's. Null for a layer -1 id without an in-use row.
    std::shared_ptr<GlobalTaskData> AddGlobalTaskData(int32_t taskId, int32_t layer);
    void OnEventBuildComplete();
    void OnEventBuildLevelUp();
    void OnEventGlobalTaskCheck();
    void OnCompleteGlobalTaskData(std::shared_ptr<GlobalTaskData> task);
    void OnEventGlobalReward(std::shared_ptr<GlobalTaskData> task);
    bool IsRewardGlobalTaskData(int32_t layer) const;
    std::vector<std::shared_ptr<GlobalTaskData>> GetUnRewardGlobalTaskData() const;
    // The first claimable task, else the first open one, else null.
    std::shared_ptr<GlobalTaskData> GetLastOrCompleteGlobalTaskData() const;
    bool IsCompleteGlobalTaskData(int32_t id) const;
    int32_t GetCompleteGlobalTaskCount() const;
    // The task with that id, or null.
    std::shared_ptr<GlobalTaskData> GetGlobalTask(int32_t taskId) const;
    void CompleteGlobalTask(int32_t /*taskId*/) {}

    void VisitFields(engine::Visitor& v) { v("globalTaskDatas", globalTaskDatas); }

private:
    // Tests the open tasks of the list as it stood, completing each that passes.
    void Scan();
};

}  // namespace game
