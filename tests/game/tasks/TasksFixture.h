#pragma once
// The shipped tables under a UI root, with task tables of the test's own
// where a case needs rows that the shipped data does not have.

#include <fstream>
#include <string>

#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/tasks/TaskRecords.h"
#include "tests/game/ui/HudFixture.h"

namespace tasks_test {

class TasksFixture : public ui_test::HudFixture {
protected:
    game::UIManager* ui = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        StartRes();
        ui = UiRoot();
        Frame();
    }
    static std::string GlobalHeader() {
        return "编号/id|*|层级/layer|*|类型/type|*|图标/icon|*|标题/title|*|描述/desc|*|前置层级/unlocks|*|奖励/rewardInfos|*|"
               "参数/args|*|启用/isUse\r\n";
    }
    // Global rows: "id|layer|type|unlocks|rewards|args|isUse".
    static void GlobalRows(const std::string& rows) {
        // No line break after the last row: it would read as one more, empty row.
        std::string text = GlobalHeader() + rows;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        game::ConfigManager::Instance().GetDatabase<game::GlobalTaskConfigDatabase>()->LoadPlainText(text);
    }
    static std::string GlobalRow(int id, int layer, int type, const std::string& unlocks, const std::string& args,
                                 int isUse = 0, const std::string& rewards = R"([{"type":0,"id":0,"count":100}])") {
        const std::string s = "|*|";
        return std::to_string(id) + s + std::to_string(layer) + s + std::to_string(type) + s + "GlobalTask_0" + s +
               "任务" + std::to_string(id) + s + "描述" + std::to_string(id) + s + unlocks + s + rewards + s + args + s +
               std::to_string(isUse) + "\r\n";
    }
    static game::TaskData* Record() { return game::TaskData::Instance(); }
    static std::vector<int> Ids(const std::vector<std::shared_ptr<game::GlobalTaskData>>& tasks) {
        std::vector<int> ids;
        for (const auto& t : tasks) ids.push_back(t->id);
        return ids;
    }
    // A claim as the views make it.
    static void Claim(int id) {
        auto task = Record()->GetGlobalTask(id);
        ASSERT_TRUE(task) << id;
        task->status = game::TaskStatus::Reward;
        game::EventManager::Instance()->TriggerEvent("EventGlobalTaskReward", task);
    }
    // The shipped template of a dialog, from its bundle folder.
    static std::string Shipped(const std::string& bundle, const std::string& name) {
        std::ifstream in(std::filesystem::path(STATION_SOURCE_DIR) / "data/bundles" / (bundle + ".assetbundle") /
                         (name + ".prefab.json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace tasks_test
