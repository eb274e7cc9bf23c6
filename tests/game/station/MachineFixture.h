/*
 * Sets up a scene in which machine and floor buildings can run without their shipped models. SetUp
 * writes small header templates to the install folder, makes the main camera and places the header
 * dialog; tests then take a table row, make a record for it and join both in a building object.
 * Building() ends with a frame, so a record has to hold its starting state before it is passed in.
 * Build state shared between tests is reset both before and after each one.
 */
#pragma once
// Machine buildings built in code over the shipped tables, with the header
// templates, a camera and the layer roots; models stand in as empty objects
// (the rows lose their model folder, so nothing is loaded over them).

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "game/config/ConfigManager.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BaseBuilding.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/ui/HeaderDlg.h"
#include "tests/game/ui/HudFixture.h"

namespace station_test {

class MachineFixture : public ui_test::HudFixture {
protected:
    game::UIManager* ui = nullptr;
    game::HeaderDlg* headers = nullptr;

    // The base SetUp comes first because the rest relies on its install folder and UI helpers. The
    // templates are written before the header dialog is placed, and the closing frame lets the new
    // components start before a test body runs.
    void SetUp() override {
        HudFixture::SetUp();
        game::BuildGlobal::Reset();
        Tables();
        // One template serves all six clickable headers. It carries a Button on its root, which
        // Press() needs, and its Text child starts inactive.
        const char* click = R"({"root": {"name": "H", "components": [
          {"class": "RectTransform"}, {"class": "Image"}, {"class": "Button"}],
          "children": [{"name": "Text", "active": false, "components": [{"class": "RectTransform"}, {"class": "Text"}]}]}})";
        const char* countDown = R"({"root": {"name": "C", "components": [{"class": "RectTransform"}, {"class": "Image"}],
          "children": [{"name": "NumText", "components": [{"class": "RectTransform"}, {"class": "Text"}]}]}})";
        for (const char* kind : {"CompleteBtn", "LevelUp", "LevelUpComplete", "CollectMachineMetal", "BeyondBtn", "RepairBtn"})
            Write(install / "Resources/Prefabs/UI/HeaderPrefab" / (std::string(kind) + ".prefab.json"), click);
        Write(install / "Resources/Prefabs/UI/HeaderPrefab/CountDown.prefab.json", countDown);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        cam->transform()->SetPosition({0, 0, -10});
        ui = UiRoot();
        headers = Place<game::HeaderDlg>(ui, game::LayerEnum::SceneLayer, "HeaderDlg");
        Node(headers->transform(), "LevelUp");
        Frame();
    }
    void TearDown() override {
        game::BuildGlobal::Reset();
        HudFixture::TearDown();
    }

    // Hands out a private copy, so clearing the model folder or changing a field leaves the
    // table's own row untouched for other callers.
    template <class Db>
    static std::shared_ptr<game::BuildingConfigData> Row(const std::string& name) {
        auto row = game::ConfigManager::Instance().GetDatabase<Db>()->GetDataByKey(name);
        EXPECT_TRUE(row) << name;
        auto copy = std::make_shared<game::BuildingConfigData>(*row);
        copy->prefabName.clear();
        return copy;
    }
    // Level -1 stands for a building not yet built, so isComplete is false; from level 0 up it is
    // true. The record is not in the saved list until Building() or the test adds it.
    static std::shared_ptr<game::ConstructInfo> Record(const game::BuildingConfigData& row, int32_t level) {
        auto info = std::make_shared<game::ConstructInfo>();
        info->type = static_cast<game::BuildType>(row.type);
        info->id = row.id;
        info->level = level;
        info->isComplete = level >= 0;
        return info;
    }
    // A building object named after its row, with its stand point and both models,
    // bound to the row and, when given, to the record (added to the saved list).
    template <class T>
    T* Building(const std::shared_ptr<game::BuildingConfigData>& row, std::shared_ptr<game::ConstructInfo> record) {
        engine::GameObject* go = engine::GameObject::Create(row->name);
        Node(go->transform(), "StandPos");
        T* b = go->AddComponent<T>();
        b->buildBefore = engine::Ref<engine::GameObject>(Node(go->transform(), "Before"));
        b->buildAfter = engine::Ref<engine::GameObject>(Node(go->transform(), "After"));
        b->SetBuildingInfo(row);
        if (record) {
            game::BuildData::Instance()->constructInfos.push_back(record);
            b->SetConstructInfo(record);
        }
        Frame();
        return b;
    }
    using HudFixture::Press;
    // Invokes the click handler directly, with no pointer or hit test. A null header fails the
    // test and leaves only this helper, so callers that go on to use the header assert it first.
    static void Press(game::BaseHeaderBtn* header) {
        ASSERT_NE(header, nullptr);
        header->GetComponent<engine::Button>()->onClick().Invoke();
    }
    // Gives "(none)" both for a missing header and for a header without a text, so a test can
    // compare one string in every case.
    static std::string Tip(game::BaseHeaderBtn* header) {
        auto* text = header ? header->tipText.get() : nullptr;
        return text ? text->text() : "(none)";
    }
};

}  // namespace station_test
