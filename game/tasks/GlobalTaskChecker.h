#pragma once
// The global tasks' tests, descriptions and go actions, one checker per row
// type. The checkers read the station's own records (buildings, collection
// counters, won levels, research levels) and the row's JSON arguments on
// every question; only the checker objects are kept.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "game/config/BuildingRows.h"
#include "game/config/ConfigEnums.h"
#include "game/config/TaskRows.h"
#include "game/tasks/TaskRecords.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct ConstructInfo;

class IGlobalTaskChecker {
public:
    virtual ~IGlobalTaskChecker() = default;
    virtual bool IsComplete(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) = 0;
    // The row's description, empty when it has none.
    virtual std::string GetTaskDesc(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData);
    virtual float GetRate(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) = 0;
    virtual void GoToTaskTarget(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) = 0;
};

// The galaxy counterpart; no galaxy task kind has one yet.
class IWorldTaskChecker {
public:
    virtual ~IWorldTaskChecker() = default;
    virtual bool IsComplete(const WorldTaskData& taskData) = 0;
    virtual std::string GetTaskDesc(const WorldTaskData& taskData, const GalaxyTaskConfigData& configData) = 0;
    virtual float GetRate(const WorldTaskData& taskData, const GalaxyTaskConfigData& configData) = 0;
};

// Reads a row's arguments; false when they are empty or are not a record.
template <class Args>
bool ReadTaskArgs(const std::string& text, Args& args) {
    if (text.empty()) return false;
    try {
        engine::Json json = engine::Json::parse(text);
        if (!json.is_object()) return false;
        engine::ReadFields(json, args);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

class BuildTaskChecker : public IGlobalTaskChecker {
public:
    struct BuildTaskArgs {
        MachineType type = MachineType::Technology;
        int32_t count = 0;
        int32_t level = 0;

        void VisitFields(engine::Visitor& v) {
            v("type", type);
            v("count", count);
            v("level", level);
        }
    };

    bool IsComplete(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
    float GetRate(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
    void GoToTaskTarget(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;

    // The rank of a candidate row for a missing building: 0 placed but not
    // built, 1 not placed on a floor that is, 2 not placed and its floor not
    // either, 3 built.
    static int32_t CandidateRank(const BuildingConfigData& row);
    // Moves the camera to the record's building and, on arrival, binds the
    // finger to it; false without a building object.
    static bool SetCameraTargetBuild(const ConstructInfo& info);
    static void SetCameraTarget(engine::GameObject* obj);
};

class CollectTaskChecker : public IGlobalTaskChecker {
public:
    enum class CollectType : int32_t { FloatingMetal = 0, Plant = 1, Animal = 2, AccumulatorMachine = 3 };
    struct CollectTaskArgs {
        CollectType type = CollectType::FloatingMetal;
        int32_t count = 0;

        void VisitFields(engine::Visitor& v) {
            v("type", type);
            v("count", count);
        }
    };

    bool IsComplete(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
    float GetRate(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
    void GoToTaskTarget(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
};

class RiskTaskChecker : public IGlobalTaskChecker {
public:
    struct RiskTaskArgs {
        std::string levelIdx;

        void VisitFields(engine::Visitor& v) { v("levelIdx", levelIdx); }
    };

    bool IsComplete(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
    float GetRate(const GlobalTaskData&, const GlobalTaskConfigData&) override { return 1; }
    void GoToTaskTarget(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
    // After `delay` seconds, places the finger once on the main screen's order button.
    static void GuideToStarMapBt(float delay);
};

class GrowableGoTaskChecker : public IGlobalTaskChecker {
public:
    struct TaskArgs {
        int32_t bigType = 0;
        int32_t smallType = 0;
        int32_t level = 0;

        void VisitFields(engine::Visitor& v) {
            v("bigType", bigType);
            v("smallType", smallType);
            v("level", level);
        }
    };

    bool IsComplete(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
    float GetRate(const GlobalTaskData&, const GlobalTaskConfigData&) override { return 1; }
    void GoToTaskTarget(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
};

// A task of the galaxy map: its go action opens the galaxy dialog.
class ExploreTaskChecker : public IGlobalTaskChecker {
public:
    struct ExploreTaskArgs {
        std::string target;
        int32_t count = 0;
        bool isGalaxy = false;

        void VisitFields(engine::Visitor& v) {
            v("target", target);
            v("count", count);
            v("isGalaxy", isGalaxy);
        }
    };

    // Passes only without readable arguments: nothing counts explorations.
    bool IsComplete(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
    float GetRate(const GlobalTaskData&, const GlobalTaskConfigData&) override { return 1; }
    // With isGalaxy: the main screen goes, then the galaxy dialog shows.
    void GoToTaskTarget(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
};

// A task that is done once its entry says so.
class OtherTaskChecker : public IGlobalTaskChecker {
public:
    struct OtherTaskArgs {
        int32_t type = 0;
        std::string target;

        void VisitFields(engine::Visitor& v) {
            v("type", type);
            v("target", target);
        }
    };

    bool IsComplete(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
    float GetRate(const GlobalTaskData&, const GlobalTaskConfigData&) override { return 1; }
    // Reads its arguments and goes nowhere.
    void GoToTaskTarget(const GlobalTaskData& taskData, const GlobalTaskConfigData& configData) override;
};

// The front the record and the views ask; the row of a task is the first
// GlobalTask row with its id.
class TaskChecker {
public:
    // Null for a task without a row or a row type outside 0 to 3.
    static IGlobalTaskChecker* GetChecker(const GlobalTaskData& taskData,
                                          std::shared_ptr<GlobalTaskConfigData> taskConfig = nullptr);
    static bool IsComplete(const GlobalTaskData& taskData);
    static std::string GetTaskDesc(const GlobalTaskData& taskData);
    // The views draw no progress for global tasks.
    static float GetTaskRate(const GlobalTaskData&) { return 0; }
    static void GoToTaskTarget(const GlobalTaskData& taskData);
    static void DoStatisticsGoToTaskTarget(const GlobalTaskData& taskData);
    static std::shared_ptr<GlobalTaskConfigData> GetConfig(int32_t id);

    // The galaxy tasks' questions: no kind has a checker, so none passes,
    // none has progress and none a description.
    static IWorldTaskChecker* GetChecker(const WorldTaskData& taskData,
                                         std::shared_ptr<GalaxyTaskConfigData> taskConfig = nullptr);
    static bool IsComplete(const WorldTaskData&) { return false; }
    static float GetTaskRate(const WorldTaskData&) { return 0; }
    static std::string GetTaskDesc(const WorldTaskData& taskData);
    static std::shared_ptr<GalaxyTaskConfigData> GetGalaxyConfig(int32_t id);

private:
    static std::map<int32_t, std::unique_ptr<IGlobalTaskChecker>>& globalCheckers();
    static std::map<int32_t, std::unique_ptr<IWorldTaskChecker>>& worldCheckers();
};

}  // namespace game
