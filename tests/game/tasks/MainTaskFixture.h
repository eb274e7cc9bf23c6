/*
 * Builds, on top of the HUD fixture, an install folder and a UI root on which the main line can
 * run, and gives tests short ways to the record, its entries, the station and the current notice.
 * SetUp() puts tables, prefabs and bundles in place before StartRes(), then sets the level and the
 * clock. The tests rely on the ids, targets and rewards of the seven rows, so changing a row
 * changes expected values elsewhere.
 */
#pragma once
// The main line over a task table of the test's own, the shipped technology
// and architecture tables, and the station's architectures.

#include <fstream>
#include <string>

#include "game/architecture/ArchitectureManager.h"
#include "game/core/AppData.h"
#include "game/core/StringEncrypt.h"
#include "game/core/TimeManager.h"
#include "game/core/UserData.h"
#include "game/tasks/MainLineTaskData.h"
#include "game/ui/NoticeDlg.h"
#include "tests/game/ui/HudFixture.h"

namespace tasks_test {

namespace fs = std::filesystem;

// Level 1: an unlock task, a coin task of 100, two run tasks (level 3 and
// any level). Level 2: building a counter, two counter builds or upgrades.
// Level 3: a counter at level 2. Level 9 has none.
inline const char* kMainTasks =
    "编号/id|*|科技等级/technologyLevel|*|类型/type|*|图标/icon|*|标题/title|*|奖励/rewardInfos|*|参数/args|*|启用/isUse\r\n"
    "0|*|1|*|0|*|UIImg/MainTask/Icon_Build|*|解锁|*|[{\"type\":0,\"id\":0,\"count\":100}]|*|{\"type\":0,\"count\":1}|*|1\r\n"
    "1|*|1|*|4|*|UIImg/MainTask/Icon_Collect|*|获得100星际币|*|[{\"type\":0,\"id\":0,\"count\":50},{\"type\":2,\"id\":0,\"count\":500},{\"type\":1,\"id\":0,\"count\":0}]|*|{\"type\":0,\"count\":100}|*|1\r\n"
    "2|*|1|*|6|*|UIImg/MainTask/Icon_Explore|*|通关1-3|*|[{\"type\":1,\"id\":0,\"count\":5}]|*|{\"level\":3,\"count\":9}|*|1\r\n"
    "3|*|1|*|6|*|UIImg/MainTask/Icon_Explore|*|探索|*|[{\"type\":1,\"id\":0,\"count\":5}]|*|{\"level\":-1,\"count\":9}|*|1\r\n"
    "4|*|2|*|1|*|UIImg/MainTask/Icon_Build|*|建造前台|*|[{\"type\":0,\"id\":0,\"count\":10}]|*|{\"type\":13,\"count\":1}|*|1\r\n"
    "5|*|2|*|2|*|UIImg/MainTask/Icon_Upgrade|*|前台两次|*|[{\"type\":0,\"id\":0,\"count\":10}]|*|{\"type\":13,\"count\":2}|*|1\r\n"
    "6|*|3|*|3|*|UIImg/MainTask/Icon_Upgrade|*|前台2级|*|[{\"type\":0,\"id\":0,\"count\":10}]|*|{\"type\":13,\"count\":1,\"level\":2}|*|1\r\n";

class MainTaskFixture : public ui_test::HudFixture {
protected:
    game::UIManager* ui = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        Write(install / "Resources/Config/MainTaskConfig.bytes", game::StringEncrypt::EncryptDES(kMainTasks));
        // The comma joins both calls into one loop body: the target folder is made first, then
        // filled. The copy has no overwrite option, so it throws if a file is already there.
        for (const char* folder : {"Prefabs/Scene/Architecture", "Prefabs/UI/HeaderPrefab/NewHeader",
                                   "Prefabs/UI/Architecture", "Prefabs/UI/MainTaskLayer"})
            fs::create_directories(install / "Resources" / folder),
                fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources" / folder, install / "Resources" / folder,
                         fs::copy_options::recursive);
        Bundles({{"NoticeDlg", 3}}, {{"MainTaskLayer", Shipped("maintasklayer_prefab", "MainTaskLayer")}});
        StartRes();
        ui = UiRoot();
        game::UserData::Instance()->technologyLevel = 1;
        // With both times equal, the span between them starts at zero.
        game::AppData::Instance()->outLineTime = game::TimeManager::Instance()->CurNetTime();
        Frame();
    }

    // A file that cannot be opened gives an empty string and no error here.
    static std::string Shipped(const std::string& bundle, const std::string& name) {
        std::ifstream in(fs::path(STATION_SOURCE_DIR) / "data/bundles" / (bundle + ".assetbundle") / (name + ".prefab.json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static game::MainLineTaskData* Record() { return game::MainLineTaskData::Instance(); }
    // A known id gives the record's own entry, not a copy. An unknown id fails the test without
    // stopping it and yields one static entry, so the caller still gets a valid reference; what is
    // written to that entry stays for later misses.
    static game::MainTaskData& Task(int32_t id) {
        auto task = Record()->GetMainTaskData(id);
        EXPECT_TRUE(task) << id;
        static game::MainTaskData none;
        return task ? *task : none;
    }
    // The station's architectures set up and the record refreshed for `level`.
    static void Station(int32_t level) {
        // The level is set before Record(), because a record made here picks its running tasks by
        // it.
        game::UserData::Instance()->technologyLevel = level;
        Record();
        game::ArchitectureManager::Instance()->Init();
    }
    // Reads as empty when the dialog is absent, hidden or holds a param other than std::string;
    // the pointer form of any_cast gives null there instead of throwing.
    std::string Notice() const {
        auto* dlg = ui->GetLayer<game::NoticeDlg>();
        if (!dlg || !game::UIManager::IsShowLayer(dlg)) return "";
        const auto* text = std::any_cast<std::string>(&dlg->param);
        return text ? *text : "";
    }
};

}  // namespace tasks_test
