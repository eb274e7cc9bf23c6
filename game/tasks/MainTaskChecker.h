#pragma once
// The main-line task checkers: one per task type, reading the row's JSON
// arguments on every query. MainTaskChecker finds the row and the checker.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/Fields.h"
#include "game/config/TaskRows.h"
#include "game/tasks/MainLineTaskData.h"

namespace game {

class IMainTaskChecker {
public:
    virtual ~IMainTaskChecker() = default;
    virtual bool IsComplete(const MainTaskData& task, const MainTaskConfigData& row) = 0;
    virtual float GetRate(const MainTaskData& task, const MainTaskConfigData& row) = 0;
    virtual void GoToTaskTarget(const MainTaskData& task, const MainTaskConfigData& row) = 0;
    // The target number.
    virtual int32_t GetTaskCount(const MainTaskData& task, const MainTaskConfigData& row) = 0;
    // The level an UpLevelTask asks for; throws std::logic_error for other kinds.
    virtual int32_t GetTaskLevel(const MainTaskData& task, const MainTaskConfigData& row) = 0;
    // What the counters compare with an event's argument.
    virtual int32_t GetTaskBuildType(const MainTaskData& task, const MainTaskConfigData& row) = 0;
};

// The arguments every checker reads; a row's JSON names only its own.
struct MainTaskArgs {
    int32_t type = 0;
    int32_t count = 0;
    int32_t level = 0;

    void VisitFields(engine::Visitor& v) {
        v("type", type);
        v("count", count);
        v("level", level);
    }
};

class MainTaskChecker {
public:
    // False without a checker or a row.
    static bool IsComplete(const MainTaskData& task);
    static float GetTaskRate(const MainTaskData& task);
    // Nothing without a checker or a row.
    static void GoToTaskTarget(const MainTaskData& task);
    // The target; 0 without a checker or a row.
    static int32_t GetTaskCount(const MainTaskData& task);
    static int32_t GetTaskLevel(const MainTaskData& task);
    // -1 without a checker or a row.
    static int32_t GetBuildType(const MainTaskData& task);

    // The row's arguments; empty for an empty or unreadable args text (logged).
    static std::optional<MainTaskArgs> ReadArgs(const MainTaskConfigData& row);

private:
    static IMainTaskChecker* GetChecker(const MainTaskData& task, std::shared_ptr<MainTaskConfigData>& row);
    static std::map<int32_t, std::unique_ptr<IMainTaskChecker>>& mainCheckers();
};

}  // namespace game
