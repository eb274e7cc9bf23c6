#pragma once
// The daily tasks and activity boxes: the day's list built from the daily
// task table, progress reported by the features, claim states and activity
// points. Kept under its own save key and stored after every change.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/config/ConfigEnums.h"
#include "game/config/TaskRows.h"
#include "game/core/DateTime.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

struct GoodsInfo;

enum class DailyTaskState : int32_t { NoComplete = 0, CanComplete = 1, GotComplete = 2 };

// One task of the day.
struct DailTaskSchedule {
    int32_t num = 0;
    int32_t targetNums = 0;
    DailyTaskType dailyTaskType = DailyTaskType::Building_Unlock;
    int32_t nextType = 0;
    DailyTaskState dailyTaskState = DailyTaskState::NoComplete;
    DailyTaskConfigData mDailyConfig;

    void VisitFields(engine::Visitor& v) {
        v("num", num, engine::Count());
        v("targetNums", targetNums, engine::Count());
        v("dailyTaskType", dailyTaskType, engine::Members(DailyTaskType::Building_Unlock, DailyTaskType::Use_Mat, "a daily task kind"));
        // -1: a task of any sub-kind.
        v("nextType", nextType, engine::AtLeast(-1));
        v("dailyTaskState", dailyTaskState, engine::Members(DailyTaskState::NoComplete, DailyTaskState::GotComplete, "a daily task state").ResetTo(DailyTaskState::NoComplete));
        v("mDailyConfig", mDailyConfig);
    }
};

// One activity box.
struct ActiveSchedule {
    DailyTaskState activeTaskState = DailyTaskState::NoComplete;
    BoxTaskConfigData mBoxConfig;

    void VisitFields(engine::Visitor& v) {
        v("activeTaskState", activeTaskState, engine::Members(DailyTaskState::NoComplete, DailyTaskState::GotComplete, "a daily task state").ResetTo(DailyTaskState::NoComplete));
        v("mBoxConfig", mBoxConfig);
    }
};

// The parsed arguments of a daily task row.
struct NormalCount {
    int32_t type = -1;
    int32_t count = 0;

    void VisitFields(engine::Visitor& v) {
        v("type", type);
        v("count", count);
    }
};

struct DayTaskData {
    float fillPro = 0;
    int32_t activeNums = 0;
    // The day of the current list.
    DateTime currentTime;
    std::map<int32_t, DailTaskSchedule> mTaskDic;
    std::map<int32_t, ActiveSchedule> mBoxTaskDic;
    std::vector<DailyTaskConfigData> mdailytaskList;

    void VisitFields(engine::Visitor& v) {
        v("fillPro", fillPro, engine::Range(0, 1));
        v("activeNums", activeNums, engine::Count());
        v("currentTime", currentTime);
        v("mTaskDic", mTaskDic);
        v("mBoxTaskDic", mBoxTaskDic);
        v("mdailytaskList", mdailytaskList);
    }
};

class DayTaskControl {
public:
    static constexpr const char* Local_Key = "DayTask_Key";
    static constexpr const char* ShowRedPoint_Event = "ShowRedPoint_Event";

    // Made on first use; loads or builds the day's record then.
    static DayTaskControl* Instance();

    DayTaskData mData;
    bool IsInit = false;
    bool isNetTime = true;
    int32_t getrewardNum = 0;
    std::vector<float> targetCount;

    // Adds progress to every task of that type and sub-type, up to its target.
    void AddDayTask(int32_t taskType, int32_t addNum, int32_t nextType);
    // Adds the rows unlocking at that technology level to the day's list.
    void AddDayTaskItem(int32_t level);
    DailTaskSchedule* mDailTaskSchedule(int32_t taskId);
    ActiveSchedule* mActiveSchedule(int32_t id);
    // The rows at or below the player's technology level, in table order.
    std::vector<DailyTaskConfigData> mRandomList() const;
    std::vector<BoxTaskConfigData> mBoxATaskConfigs() const;
    void SetDailyTaskStatus(int32_t taskId, DailyTaskState state);
    void SetBoxTaskStatus(int32_t id, DailyTaskState state);
    // Credits a task's rewards to the wallet at once; the fly-in from
    // `orgainPos` to the resource bar only shows them, so a quit while it
    // flies loses nothing.
    void AddReward(int32_t taskId, engine::Transform* orgainPos);
    // The same for an activity box's rewards.
    void AddBoxAward(int32_t id, engine::Transform* trans);
    // The claim of a claimable task: rewards, state, points, then the
    // store-all so that the wallet and this record are stored together.
    void ClaimTask(int32_t taskId, engine::Transform* orgainPos);
    // The claim of a box that can be opened.
    void ClaimBox(int32_t id, engine::Transform* trans);
    // Leads to where an unfinished task of that type is done, then closes
    // the daily-task dialog.
    void GoToTask(int32_t type, int32_t nextType);
    void AddActiveNum(int32_t num);
    void GetFillPro();
    void CheckRewardIsGet();
    void CheackGetAllReward();
    DateTime CurretTime() const;
    static bool IsSameDay(const DateTime& a, const DateTime& b);
    void LoadData();
    void SaveData();
    void Init() { LoadData(); }

private:
    DayTaskControl() = default;
    void BuildTasks(const std::vector<DailyTaskConfigData>& rows);
    void BuildBoxes();
    void PayRewards(const std::vector<GoodsInfo>& rewards, engine::Transform* from, const char* logLine);
};

}  // namespace game
