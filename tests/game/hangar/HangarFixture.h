/*
 * Runs hangar tests against copies of the real game data, so expected prices and times come from
 * the shipped rows. SetUp fills the install folder, starts the resources, and then builds the
 * scene that buildings need. A test usually fetches a config row with Row, makes a saved state for
 * it with Record, and hands both to Building or adds the record to BuildData itself. BuildGlobal
 * is static state shared by all tests, so it is reset both before and after each one.
 */
#pragma once
// The shipped resources and bundles under a UI root with the header layer, a
// camera and the posted jobs recorded; buildings are made in code over the
// shipped rows.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/roles/SpacemanTask.h"
#include "game/ui/HeaderDlg.h"
#include "tests/game/ui/UiFixture.h"

namespace hangar_test {

class HangarFixture : public ui_test::UiFixture {
protected:
    game::UIManager* ui = nullptr;
    game::HeaderDlg* headers = nullptr;
    std::vector<std::shared_ptr<game::SpacemanTask>> tasks;

    void SetUp() override {
        UiFixture::SetUp();
        const std::filesystem::path shipped(STATION_INSTALL_DIR);
        // Both copies must come before StartRes. This one has no overwrite option, so it throws if
        // a file of the same name is already there, while the bundle copy replaces such files.
        std::filesystem::copy(shipped / "Resources", install / "Resources", std::filesystem::copy_options::recursive);
        std::filesystem::copy(shipped / "AssetBundles", install / "AssetBundles",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        StartRes();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        ui = UiRoot();
        headers = Place<game::HeaderDlg>(ui, game::LayerEnum::SceneLayer, "HeaderDlg");
        engine::GameObject* group = engine::GameObject::Create("LevelUp");
        group->AddComponent<engine::RectTransform>();
        group->transform()->SetParent(headers->transform(), false);
        // Keeps every posted job in tasks, in order of arrival, so a test can inspect it later.
        game::EventManager::Instance()->AddEvent(
            "SpacemanTask", this, [this](std::shared_ptr<game::SpacemanTask> t) { tasks.push_back(t); });
        game::BuildGlobal::Reset();
        Frame();
    }
    void TearDown() override {
        // Tests change values such as technologyLevel, which would otherwise leak into the next
        // test.
        game::BuildGlobal::Reset();
        UiFixture::TearDown();
    }

    // An unknown name fails the test but still returns null, so callers that dereference the row
    // need a name present in Db's table.
    template <class Db>
    static std::shared_ptr<game::BuildingConfigData> Row(const std::string& name) {
        auto row = game::ConfigManager::Instance().GetDatabase<Db>()->GetDataByKey(name);
        EXPECT_TRUE(row) << name;
        return row;
    }
    // Only builds the record; the caller must add it to constructInfos for lookups by type and id
    // to find it.
    static std::shared_ptr<game::ConstructInfo> Record(const game::BuildingConfigData& row, int32_t level,
                                                       float progress = 0) {
        auto info = std::make_shared<game::ConstructInfo>();
        info->type = static_cast<game::BuildType>(row.type);
        info->id = row.id;
        info->level = level;
        // Level -1 means not built yet and is never complete. Level 0 with progress 0 is complete;
        // level 0 with progress 0.5 is under way, with its task marked as sent.
        info->isComplete = level >= 0 && progress <= 0;
        info->progressRate = progress;
        info->isSendTask = progress > 0;
        return info;
    }
    // A building of class T named after its row, with its stand point, bound
    // to the row and the record (added to the saved list); its models loaded.
    template <class T>
    T* Building(const std::shared_ptr<game::BuildingConfigData>& row, std::shared_ptr<game::ConstructInfo> record) {
        engine::GameObject* go = engine::GameObject::Create(row->name);
        engine::GameObject* stand = engine::GameObject::Create("StandPos");
        stand->transform()->SetParent(go->transform(), false);
        T* b = go->AddComponent<T>();
        b->SetBuildingInfo(row);
        // The record is in the saved list before the building is bound to it, and the list shares
        // it with the caller rather than holding a copy.
        game::BuildData::Instance()->constructInfos.push_back(record);
        b->SetConstructInfo(record);
        // Models load over several frames, so wait for both; on a timeout the test fails but the
        // building is still returned.
        EXPECT_TRUE(FramesUntil([b] { return b->buildBefore && b->buildAfter; }));
        Frames(3);
        return b;
    }
    // Fires the click handlers directly, without a pointer event. The assert leaves only this
    // function, so the calling test goes on after a null header.
    static void Press(game::BaseHeaderBtn* header) {
        ASSERT_NE(header, nullptr);
        header->GetComponent<engine::Button>()->onClick().Invoke();
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    static size_t LogCount(const std::string& text) {
        size_t n = 0;
        for (const auto& l : engine::Log::Lines())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace hangar_test
