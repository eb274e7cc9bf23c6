/*
 * Describes the task, guide and story rows as plain structs, with one VisitFields each that hands
 * the members to a visitor in declaration order. Daily task and box rows attach rules to their ids
 * and numbers; the other rows pass names and members without any. The members start from fixed
 * defaults, so a row that a visitor fills only in part still holds defined values.
 */
#pragma once
// Rows of the task, guide and story tables. Daily task and box rows are also saved whole.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/config/RowCopyIds.h"
#include "game/config/ConfigEnums.h"
#include "game/core/GoodsInfo.h"

namespace game {

// One main-line task; `args` is JSON text read by its checker.
struct MainTaskConfigData {
    int32_t id = 0;
    int32_t technologyLevel = 0;
    int32_t type = 0;
    std::string icon;
    std::string title;
    std::vector<GoodsInfo> rewardInfos;
    std::string args;
    int32_t isUse = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("technologyLevel", technologyLevel);
        v("type", type);
        v("icon", icon);
        v("title", title);
        v("rewardInfos", rewardInfos);
        // Handed on as plain text: nothing in this struct parses the JSON, so its form matters
        // only to the code that reads it.
        v("args", args);
        v("isUse", isUse);
    }
};

// One global task; rewards are in goods-store terms.
struct GlobalTaskConfigData {
    int32_t id = 0;
    int32_t layer = 0;
    int32_t type = 0;
    std::string icon;
    std::string title;
    std::string desc;
    std::vector<int32_t> unlocks;
    // The same type as the rewards of the other task rows, so the compiler cannot tell goods-store
    // terms from any other; the code that pays them out has to know which row they came from.
    std::vector<GoodsInfo> rewardInfos;
    std::string args;
    int32_t isUse = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("layer", layer);
        v("type", type);
        v("icon", icon);
        v("title", title);
        v("desc", desc);
        v("unlocks", unlocks);
        v("rewardInfos", rewardInfos);
        v("args", args);
        v("isUse", isUse);
    }
};

// One daily task.
struct DailyTaskConfigData {
    int32_t id = 0;
    int32_t technologyLevel = 0;
    int32_t type = 0;
    std::string icon;
    std::string title;
    std::string desc;
    std::vector<GoodsInfo> rewardInfos;
    int32_t activityNums = 0;
    std::string args;
    int32_t isUse = 0;

    void VisitFields(engine::Visitor& v) {
        // The lambda leaves the call of DailyTaskRowId() to the receiver of the rule, whereas the
        // Count and Range rules below are built during the visit.
        v("id", id, [] { return DailyTaskRowId(); });
        v("technologyLevel", technologyLevel, engine::Count());
        // The member is a plain int32_t and can hold any number; this rule is what ties it to
        // DailyTaskType.
        v("type", type, engine::Members(DailyTaskType::Building_Unlock, DailyTaskType::Use_Mat, "a daily task kind"));
        v("icon", icon);
        v("title", title);
        v("desc", desc);
        v("rewardInfos", rewardInfos);
        v("activityNums", activityNums, engine::Count());
        v("args", args);
        // A flag kept as an integer, bounded to 0 and 1 here; the main-line and global rows pass
        // the same field without a rule.
        v("isUse", isUse, engine::Range(0, 1));
    }
};

// One activity box of the daily tasks.
struct BoxTaskConfigData {
    int32_t id = 0;
    int32_t targetNums = 0;
    std::vector<GoodsInfo> rewardInfos;

    void VisitFields(engine::Visitor& v) {
        v("id", id, [] { return BoxTaskRowId(); });
        v("targetNums", targetNums, engine::Count());
        v("rewardInfos", rewardInfos);
    }
};

// One galaxy task.
struct GalaxyTaskConfigData {
    int32_t id = 0;
    std::string icon;
    std::vector<int32_t> unlocks;
    int32_t type = 0;
    bool isRepeat = false;
    std::string title;
    int32_t galaxy = 0;
    std::string star;
    int32_t time = 0;
    std::vector<GoodsInfo> consumeInfos;
    std::vector<GoodsInfo> rewardInfos;
    std::string desc;
    std::string startDesc;
    std::string goingDesc;
    std::string completeDesc;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("icon", icon);
        v("unlocks", unlocks);
        v("type", type);
        // A real bool, unlike the integer isUse of the other task rows, so the visitor is called
        // with a different type.
        v("isRepeat", isRepeat);
        v("title", title);
        v("galaxy", galaxy);
        v("star", star);
        v("time", time);
        // The cost and the reward are both lists of GoodsInfo, so swapping the two names would
        // still compile and would exchange what a task takes for what it gives.
        v("consumeInfos", consumeInfos);
        v("rewardInfos", rewardInfos);
        v("desc", desc);
        v("startDesc", startDesc);
        v("goingDesc", goingDesc);
        v("completeDesc", completeDesc);
    }
};

// One talk line of the tutorial guide.
struct GuideTalkConfigData {
    int32_t id = 0;
    std::string desc;
    std::string ani;
    int32_t role = 0;
    int32_t pos = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("desc", desc);
        v("ani", ani);
        v("role", role);
        v("pos", pos);
    }
};

// One step of the teaching story.
struct PlotConfigData {
    // Stands where the other rows have id, so a template that reads row.id cannot take this
    // struct.
    int32_t stepIndex = 0;
    std::string desc;
    std::string ani;
    bool autoNextStep = false;
    int32_t roleType = 0;

    void VisitFields(engine::Visitor& v) {
        v("stepIndex", stepIndex);
        v("desc", desc);
        v("ani", ani);
        v("autoNextStep", autoNextStep);
        v("roleType", roleType);
    }
};

}  // namespace game
