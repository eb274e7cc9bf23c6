/*
 * Keeps the day's tasks and activity boxes, from building them out of the config tables to paying
 * their rewards. Features report progress through AddDayTask, which makes a task claimable at its
 * target; ClaimTask then pays it and adds its activity points, and AddActiveNum opens the boxes
 * those points reach. LoadData decides whether the stored record still belongs to today or must be
 * rebuilt. The changing methods write mData back to the save store, and the red dot is switched by
 * events.
 */
#include "game/tasks/DayTaskControl.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/storage/SaveStore.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/core/App.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/economy/EconomyDlgs.h"
#include "game/exhibition/ExhibitionDlgs.h"
#include "game/tasks/DayTaskDlg.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"
#include "game/core/AutoSave.h"

namespace game {

STORED_RECORD(DayTaskControl::Local_Key, DayTaskData);

namespace {
std::unique_ptr<DayTaskControl>& Slot() {
    static std::unique_ptr<DayTaskControl> instance;
    return instance;
}
}  // namespace

// If LoadData throws, the slot stays empty and the next call tries again. LoadData and what it
// calls must not use Instance() themselves: the slot is still empty then, and they would start a
// second load.
DayTaskControl* DayTaskControl::Instance() {
    auto& slot = Slot();
    if (slot) return slot.get();
    auto made = std::unique_ptr<DayTaskControl>(new DayTaskControl());
    // Kept only once loaded, so that a failed load never stores defaults
    // over the saved tasks.
    made->LoadData();
    made->IsInit = true;
    slot = std::move(made);
    engine::Statics::OnReset([] { Slot().reset(); });
    return slot.get();
}

DateTime DayTaskControl::CurretTime() const {
    return isNetTime ? TimeManager::Instance()->CurNetTime() : DateTime::Now();
}

bool DayTaskControl::IsSameDay(const DateTime& a, const DateTime& b) {
    // Compares calendar dates, not elapsed time: 23:59 and 00:01 are different days though two
    // minutes apart.
    return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

std::vector<DailyTaskConfigData> DayTaskControl::mRandomList() const {
    std::vector<DailyTaskConfigData> rows;
    auto table = ConfigManager::Instance().GetDatabase<DailyTaskConfigDatabase>();
    // A missing table gives an empty list, and so a day without tasks, rather than an error.
    if (!table) return rows;
    const int32_t level = UserData::Instance()->technologyLevel;
    for (const auto& row : table->GetAllDataList())
        if (row->technologyLevel <= level) rows.push_back(*row);
    return rows;
}

std::vector<BoxTaskConfigData> DayTaskControl::mBoxATaskConfigs() const {
    std::vector<BoxTaskConfigData> rows;
    auto table = ConfigManager::Instance().GetDatabase<BoxTaskConfigDatabase>();
    if (!table) return rows;
    for (const auto& row : table->GetAllDataList()) rows.push_back(*row);
    return rows;
}

void DayTaskControl::BuildTasks(const std::vector<DailyTaskConfigData>& rows) {
    for (const auto& row : rows) {
        // An id that is already present keeps its entry. AddDayTaskItem relies on this when it
        // passes the whole list again: only new rows get a fresh task, and the progress of the
        // others survives.
        if (mData.mTaskDic.count(row.id)) continue;
        DailTaskSchedule task;
        task.dailyTaskType = static_cast<DailyTaskType>(row.type);
        task.mDailyConfig = row;
        if (!row.args.empty()) {
            NormalCount args;
            // Both values are assigned only after parsing and reading have succeeded, so a bad row
            // keeps target 0 and sub-type 0, as a row with empty args does. A target of 0 is met
            // by the first matching report.
            try {
                engine::ReadFields(engine::Json::parse(row.args), args);
                task.targetNums = args.count;
                task.nextType = args.type;
            } catch (const std::exception& e) {
                engine::Log::Error("DailyTaskConfig row \"" + std::to_string(row.id) + "\": args is not JSON (" +
                                   e.what() + "); target 0, sub-type 0");
            }
        }
        mData.mTaskDic.emplace(row.id, std::move(task));
    }
}

void DayTaskControl::BuildBoxes() {
    mData.mBoxTaskDic.clear();
    for (const auto& row : mBoxATaskConfigs()) {
        // Of rows sharing an id, the first in table order wins.
        if (mData.mBoxTaskDic.count(row.id)) continue;
        ActiveSchedule box;
        box.mBoxConfig = row;
        mData.mBoxTaskDic.emplace(row.id, std::move(box));
    }
}

void DayTaskControl::LoadData() {
    engine::SaveStore& store = engine::SaveStore::Current();
    // First run: there is no record to read, so today's is built and stored at once.
    if (!store.HasKey(Local_Key)) {
        mData = DayTaskData();
        mData.currentTime = CurretTime();
        mData.mdailytaskList = mRandomList();
        BuildTasks(mData.mdailytaskList);
        BuildBoxes();
        SaveData();
        return;
    }
    // On the same day the stored rows are used as they are, since the record holds copies of them;
    // an edited config table shows only after the next rebuild.
    LoadStoredRecord(store, Local_Key, mData);
    const DateTime now = CurretTime();
    if (!IsSameDay(mData.currentTime, now)) {
        engine::Log::Info("隔天刷新");
        mData.currentTime = now;
        // Must come before BuildTasks, which skips known ids and would carry yesterday's progress
        // and claims over. Rewards that were finished but not claimed are dropped with the old
        // day.
        mData.mTaskDic.clear();
        mData.mdailytaskList = mRandomList();
        BuildTasks(mData.mdailytaskList);
        BuildBoxes();
        mData.fillPro = 0;
        mData.activeNums = 0;
    }
    SaveData();
}

void DayTaskControl::SaveData() { engine::SaveStore::Current().Store(Local_Key, mData); }

void DayTaskControl::AddDayTask(int32_t taskType, int32_t addNum, int32_t nextType) {
    for (auto& [id, task] : mData.mTaskDic) {
        // The sub-type is compared for plain equality, so a row with -1 advances on reports that
        // are sent with -1.
        if (static_cast<int32_t>(task.dailyTaskType) != taskType || task.nextType != nextType) continue;
        task.num += addNum;
        if (task.num >= task.targetNums) {
            // Held at the target: 4 of 5 plus 3 gives 7 and is stored as 5. Only a NoComplete task
            // then changes state, so further reports cannot make a claimed one claimable again.
            task.num = task.targetNums;
            if (task.dailyTaskState == DailyTaskState::NoComplete) {
                task.dailyTaskState = DailyTaskState::CanComplete;
                CheckRewardIsGet();
            }
        }
    }
    SaveData();
}

void DayTaskControl::AddDayTaskItem(int32_t level) {
    // These rows are already filtered by the player's technology level, so that level must have
    // been raised before this call; otherwise the new level's rows are not found.
    for (const auto& row : mRandomList()) {
        if (row.technologyLevel != level) continue;
        bool listed = false;
        for (const auto& have : mData.mdailytaskList) listed = listed || have.id == row.id;
        if (!listed) mData.mdailytaskList.push_back(row);
    }
    BuildTasks(mData.mdailytaskList);
    SaveData();
}

// Gives null for an unknown id. The pointer leads into the map: adding tasks leaves it valid, but
// a rebuild for a new day does not.
DailTaskSchedule* DayTaskControl::mDailTaskSchedule(int32_t taskId) {
    auto it = mData.mTaskDic.find(taskId);
    return it == mData.mTaskDic.end() ? nullptr : &it->second;
}

ActiveSchedule* DayTaskControl::mActiveSchedule(int32_t id) {
    auto it = mData.mBoxTaskDic.find(id);
    return it == mData.mBoxTaskDic.end() ? nullptr : &it->second;
}

void DayTaskControl::SetDailyTaskStatus(int32_t taskId, DailyTaskState state) {
    if (DailTaskSchedule* task = mDailTaskSchedule(taskId)) {
        task->dailyTaskState = state;
        // Runs after the new state is set, so the task just claimed no longer counts and the red
        // dot goes out with the last one.
        if (state == DailyTaskState::GotComplete) CheackGetAllReward();
    }
    SaveData();
}

void DayTaskControl::SetBoxTaskStatus(int32_t id, DailyTaskState state) {
    if (ActiveSchedule* box = mActiveSchedule(id)) box->activeTaskState = state;
    SaveData();
}

void DayTaskControl::AddActiveNum(int32_t num) {
    mData.activeNums += num;
    // One gain can open several boxes: with targets 20 and 40, going from 10 to 45 points opens
    // both. Boxes already claimed keep their state.
    for (auto& [id, box] : mData.mBoxTaskDic)
        if (mData.activeNums >= box.mBoxConfig.targetNums && box.activeTaskState == DailyTaskState::NoComplete)
            box.activeTaskState = DailyTaskState::CanComplete;
    SaveData();
    GetFillPro();
}

void DayTaskControl::GetFillPro() {
    mData.fillPro = 0;
    // Filled once, in order of box id, and reused afterwards. The loop below stops at the first
    // target not yet passed, so it counts on targets that rise with the id.
    if (targetCount.empty())
        for (const auto& [id, box] : mData.mBoxTaskDic) targetCount.push_back(static_cast<float>(box.mBoxConfig.targetNums));
    const float a = static_cast<float>(mData.activeNums);
    for (float t : targetCount) {
        if (a == t) {
            mData.fillPro += 0.2f;
            engine::Log::Info("步骤0");
            break;
        }
        if (a > t) {
            mData.fillPro += 0.2f;
            engine::Log::Info("步骤1");
            continue;
        }
        // The unfinished step adds the points' share of that whole target. With targets 40 and
        // 100, 50 points give 0.2 for the first and 50 / 100 * 0.2 = 0.1 for the second, 0.3 in
        // all; five reached targets fill the bar.
        mData.fillPro += t > 0 ? a / t * 0.2f : 0.0f;
        engine::Log::Info("步骤2");
        break;
    }
    engine::Log::Info("activeNums" + std::to_string(mData.activeNums));
}

// Only ever switches the red dot on; CheackGetAllReward is its counterpart that only switches it
// off. Both look at tasks alone, so a claimable box does not light the dot.
void DayTaskControl::CheckRewardIsGet() {
    for (const auto& [id, task] : mData.mTaskDic) {
        if (task.dailyTaskState == DailyTaskState::CanComplete) {
            EventManager::Instance()->TriggerEvent(ShowRedPoint_Event, true);
            return;
        }
    }
}

void DayTaskControl::CheackGetAllReward() {
    getrewardNum = 0;
    for (const auto& [id, task] : mData.mTaskDic)
        if (task.dailyTaskState == DailyTaskState::CanComplete) ++getrewardNum;
    if (getrewardNum == 0) EventManager::Instance()->TriggerEvent(ShowRedPoint_Event, false);
}

void DayTaskControl::PayRewards(const std::vector<GoodsInfo>& rewards, engine::Transform* from, const char* logLine) {
    // Without a source transform the fly-in starts from the world origin; the payment is the same.
    const glm::vec3 origin = from ? from->position() : glm::vec3(0);
    for (const GoodsInfo& reward : rewards) {
        if (reward.count <= 0) continue;
        UserCtrl::Instance()->GainRes(static_cast<ResEnum>(reward.type), reward.count, origin, false, 5);
        if (logLine) engine::Log::Info(logLine);
    }
}

void DayTaskControl::AddReward(int32_t taskId, engine::Transform* orgainPos) {
    if (DailTaskSchedule* task = mDailTaskSchedule(taskId)) PayRewards(task->mDailyConfig.rewardInfos, orgainPos, nullptr);
}

void DayTaskControl::AddBoxAward(int32_t id, engine::Transform* trans) {
    if (ActiveSchedule* box = mActiveSchedule(id)) PayRewards(box->mBoxConfig.rewardInfos, trans, "获得宝箱奖励");
}

void DayTaskControl::ClaimTask(int32_t taskId, engine::Transform* orgainPos) {
    DailTaskSchedule* task = mDailTaskSchedule(taskId);
    // The state is the guard against paying twice: after the first claim it is GotComplete, and a
    // second press ends here.
    if (!task || task->dailyTaskState != DailyTaskState::CanComplete) return;
    const int32_t points = task->mDailyConfig.activityNums;
    AddReward(taskId, orgainPos);
    SetDailyTaskStatus(taskId, DailyTaskState::GotComplete);
    AddActiveNum(points);
    App::SaveAllRecords();
}

void DayTaskControl::ClaimBox(int32_t id, engine::Transform* trans) {
    ActiveSchedule* box = mActiveSchedule(id);
    // Same guard as for tasks. A box gives rewards but no activity points, so it cannot open
    // another box.
    if (!box || box->activeTaskState != DailyTaskState::CanComplete) return;
    AddBoxAward(id, trans);
    SetBoxTaskStatus(id, DailyTaskState::GotComplete);
    App::SaveAllRecords();
}

namespace {
void FocusArchitecture(ArchitectureType type, int32_t id) {
    // With no manager or no such building the camera stays where it is, and GoToTask still closes
    // the dialog.
    if (!ArchitectureManager::HasInstance() || !CameraManager::HasInstance()) return;
    if (BaseArchitecture* target = ArchitectureManager::Instance()->GetArchitectureData(type, id))
        CameraManager::Instance()->SetTarget(target->transform(), false, false);
}
}  // namespace

void DayTaskControl::GoToTask(int32_t type, int32_t /*nextType*/) {
    UIManager* ui = UIManager::Instance();
    switch (static_cast<DailyTaskType>(type)) {
        case DailyTaskType::Collection_Mat:
            // Opens the converter from technology level 5 on; at 4 or below the press only closes
            // the task dialog.
            if (UserData::Instance()->technologyLevel > 4) ui->ShowLayer<MaterialConverterDlg>();
            break;
        case DailyTaskType::Complete_Order: FocusArchitecture(ArchitectureType::Counter, 21); break;
        case DailyTaskType::Risk_Level:
            if (MainLayer* main = ui->GetLayer<MainLayer>()) main->OnExploreBtClick();
            break;
        case DailyTaskType::Make_Production:
        case DailyTaskType::Paper_Uper: ui->ShowLayer<MakeLayer>(); break;
        case DailyTaskType::GetExhibition_Award: FocusArchitecture(ArchitectureType::ExhibitionHallCounter, 22); break;
        default: break;
    }
    ui->HideLayer<DayTaskDlg>();
}

}  // namespace game
