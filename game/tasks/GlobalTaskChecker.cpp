/*
 * Answers whether a station task is done, how far along it is, how it is described and where to
 * lead the player for it. TaskChecker is the front: it finds the task's config row by id, picks a
 * checker by the row's type, creating it on first need, and hands it both the entry and the row.
 * The checkers keep no state of their own, so each answer is worked out afresh from the row's JSON
 * arguments and the live records of buildings, counters, levels and research. The go actions end
 * in camera moves, the guide finger, a notice or a change of screen. Galaxy tasks run through a
 * parallel pair of lookups with their own map.
 */
#include "game/tasks/GlobalTaskChecker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppData.h"
#include "game/core/MonoUtility.h"
#include "game/exploration/GalaxyDlg.h"
#include "game/exploration/LevelManager.h"
#include "game/guide/GuideDlg.h"
#include "game/hangar/HangarRecords.h"
#include "game/operations/SDKControl.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/Floating.h"
#include "game/tasks/GlobalTaskDlg.h"
#include "game/ui/CameraManager.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Does nothing without a GuideDlg layer or a target, so callers need not test for either. bind is
// passed on as is: the scene objects here use true, the order button of the main screen false.
void FingerAt(engine::Transform* target, bool bind) {
    GuideDlg* guide = UIManager::Instance()->GetLayer<GuideDlg>();
    if (guide && target) guide->ShowFinger(target, glm::vec3(0), bind);
}

// The camera to a scene object with the outline, and the bound finger on it
// at once when asked.
void LookAt(engine::Transform* target, bool finger) {
    // A null target is accepted and ignored. The finger also needs the object to be active in the
    // hierarchy; the camera moves either way.
    if (!target) return;
    CameraManager::Instance()->SetTarget(target, false, true);
    if (finger && target->gameObject()->activeInHierarchy()) FingerAt(target, true);
}

// The fallback of the go actions when there is no building to show: content is the message, button
// the label of its button.
void TipNotice(const std::string& content, const std::string& button) {
    LittleTipDlg::LittleTipArgs args;
    args.content = content;
    args.getBtnText = button;
    UIManager::Instance()->ShowLayer<LittleTipDlg>(args);
}

// The first floor row whose unlock list holds the building id.
std::shared_ptr<BuildingConfigData> FloorUnlocking(int32_t id) {
    // Null both when the table is missing and when no floor lists the id; callers treat the two
    // alike.
    auto floors = ConfigManager::Instance().GetDatabase<FloorBuildingConfigDatabase>();
    if (!floors) return nullptr;
    for (const auto& row : floors->GetAllDataList())
        if (std::find(row->unlock.begin(), row->unlock.end(), id) != row->unlock.end()) return row;
    return nullptr;
}

// Goes from the building id to the floor's config row, then to that floor's own record. Null means
// that no floor unlocks the building or that the floor has no record yet. CandidateRank and the go
// action both rely on this same answer, so a row of rank 1 has a floor to show.
BuildData::Record FloorRecordUnlocking(int32_t id) {
    auto floor = FloorUnlocking(id);
    return floor ? BuildData::Instance()->GetConstructInfoByTypeAndId(static_cast<BuildType>(floor->type), floor->id)
                 : nullptr;
}

// Higher levels count too: with levels 1, 3 and 4 and a wanted level of 3 the result is 2. A
// record at level -1, placed but not built, stays out even for a wanted level of 0.
int32_t CountAtLevel(MachineType type, int32_t level) {
    int32_t n = 0;
    for (const auto& info : BuildData::Instance()->GetConstructInfoByMachineType(type))
        if (info && info->level >= level) ++n;
    return n;
}

// The type comes from the row's JSON and may lie outside the enum. known tells such a kind from a
// counter that really stands at 0; without it a row with count 0 would pass for an unknown kind,
// as 0 >= 0.
int32_t CollectCounter(CollectTaskChecker::CollectType type, bool& known) {
    const AppData* app = AppData::Instance();
    known = true;
    switch (type) {
        case CollectTaskChecker::CollectType::FloatingMetal: return app->collectMetal;
        case CollectTaskChecker::CollectType::Plant: return app->collectPlant;
        case CollectTaskChecker::CollectType::Animal: return app->collectAnimal;
        case CollectTaskChecker::CollectType::AccumulatorMachine: return app->collectAccumulatorCount;
    }
    known = false;
    return 0;
}

// The first row of the table in file order with that id.
template <class Database>
std::shared_ptr<typename Database::RowType> FirstRowWithId(int32_t id) {
    // A linear scan on each call, so with duplicate ids the earlier row wins. Null without a table
    // or a match.
    auto table = ConfigManager::Instance().GetDatabase<Database>();
    if (!table) return nullptr;
    for (const auto& row : table->GetAllDataList())
        if (row->id == id) return row;
    return nullptr;
}

}  // namespace

// The checkers in this file all inherit this default, so their text is the row's desc unchanged.
std::string IGlobalTaskChecker::GetTaskDesc(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    return configData.desc;
}

// ---- buildings ----

bool BuildTaskChecker::IsComplete(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    BuildTaskArgs args;
    // A row without readable arguments sets no condition, so it passes, and GetRate agrees by
    // giving 1.
    if (!ReadTaskArgs(configData.args, args)) return true;
    return CountAtLevel(args.type, args.level) >= args.count;
}

float BuildTaskChecker::GetRate(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    BuildTaskArgs args;
    if (!ReadTaskArgs(configData.args, args)) return 1;
    // Guards the division; a count of 0 is also met at once in IsComplete. The ratio below is not
    // capped: 3 buildings for a count of 2 give 1.5.
    if (args.count == 0) return 1;
    return static_cast<float>(CountAtLevel(args.type, args.level)) / static_cast<float>(args.count);
}

int32_t BuildTaskChecker::CandidateRank(const BuildingConfigData& row) {
    auto record = BuildData::Instance()->GetConstructInfoByTypeAndId(static_cast<BuildType>(row.type), row.id);
    // The order puts what the player can act on now first and finished buildings last. Any level
    // other than -1 counts as built here, whatever level the task wants.
    if (record) return record->level == -1 ? 0 : 3;
    return FloorRecordUnlocking(row.id) ? 1 : 2;
}

void BuildTaskChecker::GoToTaskTarget(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    BuildTaskArgs args;
    if (!ReadTaskArgs(configData.args, args)) return;
    BuildData* data = BuildData::Instance();
    const auto records = data->GetConstructInfoByMachineType(args.type);
    const std::string type = std::to_string(static_cast<int32_t>(args.type));
    // Two cases: too few records means that a building must be added, so a config row is chosen;
    // otherwise an existing building must be raised. With count 2 and one record the first case
    // runs, with two records the second.
    if (static_cast<int32_t>(records.size()) < args.count) {
        auto candidates = BuildData::GetConfigDataByMachineType(args.type);
        for (const auto& row : candidates) engine::Log::Info("tmp bef:" + type + "," + std::to_string(row->id));
        if (candidates.empty()) return;
        // Stable, so rows of equal rank keep the order they came in. The comparator looks the
        // records up again for each comparison, so they must not change during the sort. Ranks 3,
        // 2, 1 put the last row in front.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return CandidateRank(*a) < CandidateRank(*b); });
        for (const auto& row : candidates) engine::Log::Info("tmp aft:" + type + "," + std::to_string(row->id));
        engine::Log::Info("数量不够:");
        const auto& first = candidates.front();
        BuildData::Record target = data->GetConstructInfoByTypeAndId(static_cast<BuildType>(first->type), first->id);
        // A candidate of rank 0 or 3 has its own record. For rank 1 the camera goes to the floor
        // that unlocks it instead, and rank 2 leaves no target, which leads to the notice.
        if (!target) target = FloorRecordUnlocking(first->id);
        if (!target) {
            TipNotice("科技等级不足, 请先升级科技解锁建筑物", "知道了");
            return;
        }
        SetCameraTargetBuild(*target);
        return;
    }
    // Takes the first record below the wanted level that also has a building in the scene; a false
    // from SetCameraTargetBuild moves on to the next. For level 3 and records at 3 and 1 the
    // second is shown.
    for (const auto& info : records)
        if (info && info->level < args.level && SetCameraTargetBuild(*info)) return;
}

bool BuildTaskChecker::SetCameraTargetBuild(const ConstructInfo& info) {
    BaseBuilding* building = BuildManager::Instance()->GetBuilding(info.type, info.id);
    if (!building) return false;
    engine::Ref<engine::Transform> target(building->transform());
    CameraManager::Instance()->SetTarget(
        building->transform(), false,
        Action([target] {
            if (target && target->gameObject()->activeInHierarchy()) FingerAt(target.get(), true);
        }),
        true);
    return true;
}

void BuildTaskChecker::SetCameraTarget(engine::GameObject* obj) {
    if (obj) LookAt(obj->transform(), true);
}

// ---- collections ----

bool CollectTaskChecker::IsComplete(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    CollectTaskArgs args;
    if (!ReadTaskArgs(configData.args, args)) return true;
    bool known = false;
    const int32_t have = CollectCounter(args.type, known);
    // An unknown kind never passes, even with a count of 0.
    return known && have >= args.count;
}

float CollectTaskChecker::GetRate(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    CollectTaskArgs args;
    if (!ReadTaskArgs(configData.args, args)) return 1;
    bool known = false;
    const int32_t have = CollectCounter(args.type, known);
    // Matches IsComplete: an unknown kind has no progress, while unreadable arguments gave 1
    // above.
    if (!known) return 0;
    return args.count == 0 ? 1 : static_cast<float>(have) / static_cast<float>(args.count);
}

void CollectTaskChecker::GoToTaskTarget(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    CollectTaskArgs args;
    if (!ReadTaskArgs(configData.args, args)) return;
    // Handled apart because its target is a floating object and not a building. When none is
    // afloat, the action ends with a log line and no notice.
    if (args.type == CollectType::FloatingMetal) {
        engine::GameObject* crystal = FloatingManager::Instance()->GetFloating();
        if (!crystal) {
            engine::Log::Info("FloatingMetal:");
            return;
        }
        CameraManager::Instance()->SetTarget(crystal->transform(), false, true);
        FingerAt(crystal->transform(), true);
        return;
    }
    BuildType group = BuildType::BuildCrop;
    int32_t id = 0;
    std::string message;
    // Each case sets the building to look for and the notice to show when it is missing. Plant and
    // Animal share the group BuildCrop and differ only by id, 0 and 4. FloatingMetal has returned
    // above, so default is reached only by values outside the enum.
    switch (args.type) {
        case CollectType::Plant: group = BuildType::BuildCrop, id = 0, message = "种植区还未解锁"; break;
        case CollectType::Animal: group = BuildType::BuildCrop, id = 4, message = "养殖区还未解锁"; break;
        case CollectType::AccumulatorMachine: group = BuildType::BuildEnergy, id = 17, message = "炼晶器还未建造"; break;
        default:
            engine::Log::Error("GlobalTaskConfig row " + std::to_string(configData.id) + ": collect kind " +
                               std::to_string(static_cast<int32_t>(args.type)) + " is not one of 0 to 3");
            return;
    }
    // Only the camera moves here, without the finger.
    if (BaseBuilding* building = BuildManager::Instance()->GetBuilding(group, id)) LookAt(building->transform(), false);
    else TipNotice(message, "确定");
}

// ---- levels ----

bool RiskTaskChecker::IsComplete(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    RiskTaskArgs args;
    if (!ReadTaskArgs(configData.args, args)) return true;
    LevelManager* levels = LevelManager::Instance();
    // The row names the level by a string, which ConvertLevelIdx turns into the key of the
    // results. Any result on record is enough; its content is not looked at.
    return levels->GetLevelResult(levels->ConvertLevelIdx(args.levelIdx)) != nullptr;
}

void RiskTaskChecker::GoToTaskTarget(const GlobalTaskData&, const GlobalTaskConfigData&) {
    UIManager* ui = UIManager::Instance();
    // The task dialog is hidden only if it exists and is showing; the finger is then asked for
    // with a delay of half a second, whether or not anything was hidden.
    if (TaskDlg* dlg = ui->GetLayer<TaskDlg>(); dlg && UIManager::IsShowLayer(dlg)) ui->HideLayer<TaskDlg>();
    GuideToStarMapBt(0.5f);
}

void RiskTaskChecker::GuideToStarMapBt(float delay) {
    MonoUtility::Invoke(
        UIManager::Instance(),
        Action([] {
            // Looked up when the delay ends and not before, since the layer may have changed in
            // the meantime.
            MainLayer* main = UIManager::Instance()->GetLayer<MainLayer>();
            if (main) FingerAt(main->OrderBt(), false);
        }),
        delay);
}

// ---- research ----

bool GrowableGoTaskChecker::IsComplete(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    TaskArgs args;
    if (!ReadTaskArgs(configData.args, args)) return true;
    // A kind outside the six of its list never passes.
    if (args.smallType < 0 || args.smallType > 5) return false;
    // bigType chooses weapons or shields and smallType the entry among them. bigType 1, smallType
    // 2 and level 3 ask for shield type 2 at level 3 or above. Any other bigType never passes.
    if (args.bigType == 0)
        return WeaponsData::Instance()->GetWeaponProperty(static_cast<WeaponType>(args.smallType)).level >= args.level;
    if (args.bigType == 1)
        return ShieldData::Instance()->GetShieldProperty(static_cast<ShieldType>(args.smallType)).level >= args.level;
    return false;
}

void GrowableGoTaskChecker::GoToTaskTarget(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    TaskArgs args;
    if (!ReadTaskArgs(configData.args, args)) return;
    // Only bigType decides the building: 0 leads to id 29 and 1 to id 30, both in BuildEnergy.
    // smallType and level play no part, and without a record or a scene object nothing happens.
    int32_t id = 0;
    if (args.bigType == 0) id = 29;
    else if (args.bigType == 1) id = 30;
    else return;
    auto record = BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildEnergy, id);
    if (!record) return;
    if (BaseBuilding* building = BuildManager::Instance()->GetBuilding(record->type, record->id))
        LookAt(building->transform(), true);
}

// ---- the galaxy map ----

bool ExploreTaskChecker::IsComplete(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    ExploreTaskArgs args;
    return !ReadTaskArgs(configData.args, args);
}

void ExploreTaskChecker::GoToTaskTarget(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    ExploreTaskArgs args;
    if (!ReadTaskArgs(configData.args, args) || !args.isGalaxy) return;
    // The galaxy dialog is opened from the callback of the hide, which keeps the order: first the
    // main screen goes, then the dialog comes.
    UIManager::Instance()->HideLayer<MainLayer>([] { UIManager::Instance()->ShowLayer<GalaxyDlg>(); });
}

// ---- others ----

bool OtherTaskChecker::IsComplete(const GlobalTaskData& taskData, const GlobalTaskConfigData&) {
    // The one checker here that reads the task entry instead of the row or the game's records.
    return taskData.status == TaskStatus::Complete;
}

void OtherTaskChecker::GoToTaskTarget(const GlobalTaskData&, const GlobalTaskConfigData& configData) {
    OtherTaskArgs args;
    ReadTaskArgs(configData.args, args);
}

// ---- the front ----

std::map<int32_t, std::unique_ptr<IGlobalTaskChecker>>& TaskChecker::globalCheckers() {
    // Created on the first call and kept until the program ends. GetChecker hands out raw pointers
    // into this map, so entries must not be erased or replaced while a caller may hold one.
    static std::map<int32_t, std::unique_ptr<IGlobalTaskChecker>> checkers;
    return checkers;
}

std::shared_ptr<GlobalTaskConfigData> TaskChecker::GetConfig(int32_t id) {
    return FirstRowWithId<GlobalTaskConfigDatabase>(id);
}

IGlobalTaskChecker* TaskChecker::GetChecker(const GlobalTaskData& taskData,
                                            std::shared_ptr<GlobalTaskConfigData> taskConfig) {
    // The row is optional; callers that already have it pass it to spare a second scan.
    if (!taskConfig) taskConfig = GetConfig(taskData.id);
    if (!taskConfig) return nullptr;
    auto& checkers = globalCheckers();
    auto it = checkers.find(taskConfig->type);
    if (it != checkers.end()) return it->second.get();
    std::unique_ptr<IGlobalTaskChecker> made;
    switch (taskConfig->type) {
        case 0: made = std::make_unique<BuildTaskChecker>(); break;
        case 1: made = std::make_unique<CollectTaskChecker>(); break;
        case 2: made = std::make_unique<RiskTaskChecker>(); break;
        case 3: made = std::make_unique<GrowableGoTaskChecker>(); break;
        // Returns before the emplace, so the map never holds a null checker and an unknown type is
        // simply tried again on the next call.
        default: return nullptr;
    }
    return checkers.emplace(taskConfig->type, std::move(made)).first->second.get();
}

std::map<int32_t, std::unique_ptr<IWorldTaskChecker>>& TaskChecker::worldCheckers() {
    static std::map<int32_t, std::unique_ptr<IWorldTaskChecker>> checkers;
    return checkers;
}

std::shared_ptr<GalaxyTaskConfigData> TaskChecker::GetGalaxyConfig(int32_t id) {
    return FirstRowWithId<GalaxyTaskConfigDatabase>(id);
}

IWorldTaskChecker* TaskChecker::GetChecker(const WorldTaskData& taskData,
                                           std::shared_ptr<GalaxyTaskConfigData> taskConfig) {
    if (!taskConfig) taskConfig = GetGalaxyConfig(taskData.id);
    if (!taskConfig) return nullptr;
    auto& checkers = worldCheckers();
    auto it = checkers.find(taskConfig->type);
    // Looks up only; unlike the overload for global tasks it creates nothing, so a type without an
    // entry gives null.
    return it != checkers.end() ? it->second.get() : nullptr;
}

std::string TaskChecker::GetTaskDesc(const WorldTaskData& taskData) {
    auto row = GetGalaxyConfig(taskData.id);
    IWorldTaskChecker* checker = GetChecker(taskData, row);
    // A checker is returned only when a row was found, so row is set whenever it is dereferenced.
    // The same holds in the three functions for global tasks below.
    return checker ? checker->GetTaskDesc(taskData, *row) : std::string();
}

bool TaskChecker::IsComplete(const GlobalTaskData& taskData) {
    auto row = GetConfig(taskData.id);
    IGlobalTaskChecker* checker = GetChecker(taskData, row);
    // Without a row or a checker the task counts as not complete, the opposite of a known type
    // with unreadable arguments.
    return checker && checker->IsComplete(taskData, *row);
}

std::string TaskChecker::GetTaskDesc(const GlobalTaskData& taskData) {
    auto row = GetConfig(taskData.id);
    IGlobalTaskChecker* checker = GetChecker(taskData, row);
    return checker ? checker->GetTaskDesc(taskData, *row) : std::string();
}

void TaskChecker::GoToTaskTarget(const GlobalTaskData& taskData) {
    auto row = GetConfig(taskData.id);
    if (IGlobalTaskChecker* checker = GetChecker(taskData, row)) checker->GoToTaskTarget(taskData, *row);
    // Sent after the go action and also when no checker exists, so the click is reported even if
    // nothing moved.
    DoStatisticsGoToTaskTarget(taskData);
}

void TaskChecker::DoStatisticsGoToTaskTarget(const GlobalTaskData& taskData) {
    auto row = GetConfig(taskData.id);
    if (!row) return;
    // The title is set into the text: a title of A gives 点击“A”任务. Renaming a task in the table
    // therefore changes the reported event.
    SDKControl::Instance()->DoStatisticsEvent("user_action", "点击“" + row->title + "”任务");
}

}  // namespace game
