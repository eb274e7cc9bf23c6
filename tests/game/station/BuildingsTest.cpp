/*
 * Checks how a building turns its saved record into what the player sees, and how events and taps
 * change that record. BuildData answers queries over the records; a machine is bound to a config
 * row and then to a record, and from these it chooses its model, collider, headers and job. A
 * start event posts a task and takes the cost, full progress brings up a header, and pressing that
 * header raises the level and loads the next model. The second fixture puts a build manager over
 * such machines to test lookup and pointer taps. Records, AppData and BuildGlobal are shared
 * state, so the tests set what they need before a machine is made.
 */
#include "tests/game/ui/UiFixture.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/AppData.h"
#include "game/hangar/Turret.h"
#include "game/station/BuildData.h"
#include "engine/input/Input.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/BuildGroups.h"
#include "game/station/buildings/BuildManager.h"
#include "game/ui/UIGlobal.h"
#include "game/station/buildings/EnergyBuild.h"
#include "game/station/roles/SpacemanTask.h"
#include "game/ui/HeaderDlg.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Supplies the game data, a main camera, the header dialog and a task listener, which a lone
// building needs to show its markers and post its jobs. Tests create the machines themselves, so
// each can choose the record first.
class BuildingsTest : public ui_test::UiFixture {
protected:
    UIManager* ui = nullptr;
    HeaderDlg* headers = nullptr;
    // Jobs posted by buildings, in order. Nothing here carries them out, so a job advances only
    // when a test moves its progress.
    std::vector<std::shared_ptr<SpacemanTask>> tasks;

    void SetUp() override {
        UiFixture::SetUp();
        const fs::path shipped(STATION_INSTALL_DIR);
        fs::copy(shipped / "Resources", install / "Resources", fs::copy_options::recursive);
        // Replaces files that are already there; without the overwrite option the copy would throw
        // on the first existing file.
        fs::copy(shipped / "AssetBundles", install / "AssetBundles",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        StartRes();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        // The tag is how Camera::main finds this camera later on.
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        ui = UiRoot();
        headers = Place<HeaderDlg>(ui, LayerEnum::SceneLayer, "HeaderDlg");
        engine::GameObject* group = engine::GameObject::Create("LevelUp");
        group->AddComponent<engine::RectTransform>();
        group->transform()->SetParent(headers->transform(), false);
        EventManager::Instance()->AddEvent("SpacemanTask", this,
                                           [this](std::shared_ptr<SpacemanTask> t) { tasks.push_back(t); });
        // The technology level and its neighbours are static and would otherwise carry over from
        // the test before.
        BuildGlobal::Reset();
        Frame();
    }

    static std::shared_ptr<BuildingConfigData> EnergyRow(const std::string& name) {
        return ConfigManager::Instance().GetDatabase<EnergyBuildingConfigDatabase>()->GetConfigData(
            [&](const BuildingConfigData& r) { return r.name == name; });
    }
    static std::shared_ptr<BuildingConfigData> FloorRow(const std::string& name) {
        return ConfigManager::Instance().GetDatabase<FloorBuildingConfigDatabase>()->GetConfigData(
            [&](const BuildingConfigData& r) { return r.name == name; });
    }

    // A machine in the scene, bound to its row and then to `record`.
    EnergyBuild* Machine(const std::shared_ptr<BuildingConfigData>& row, std::shared_ptr<ConstructInfo> record) {
        // The collider, turret and StandPos child are added before any data is bound, so the
        // building finds its parts when the row and record arrive.
        engine::GameObject* go = engine::GameObject::Create(row->name);
        auto* b = go->AddComponent<EnergyBuild>();
        go->AddComponent<engine::MeshCollider>();
        go->AddComponent<Turret>();
        engine::GameObject* stand = engine::GameObject::Create("StandPos");
        stand->transform()->SetParent(go->transform(), false);
        b->SetBuildingInfo(row);
        // Without a record the building is bound to its row only. Otherwise the record joins the
        // save first, so that queries over the save and the building see the same object.
        if (record) {
            BuildData::Instance()->constructInfos.push_back(record);
            b->SetConstructInfo(record);
        }
        // The models load over several frames. Both the blueprint and the finished model must
        // exist before a test looks at them, and the extra frames let the work that follows
        // loading settle.
        EXPECT_TRUE(FramesUntil([b] { return b->buildBefore && b->buildAfter; }));
        Frames(3);
        return b;
    }

    // Sets exactly the fields that decide how a building is restored. Level -1 means never built,
    // progress runs from 0 to 1, and sent tells that a job was posted for the current step.
    static std::shared_ptr<ConstructInfo> Record(BuildType type, int32_t id, int32_t level, bool complete,
                                                 float progress, bool sent) {
        auto info = std::make_shared<ConstructInfo>();
        info->type = type;
        info->id = id;
        info->level = level;
        info->isComplete = complete;
        info->progressRate = progress;
        info->isSendTask = sent;
        return info;
    }

    static void Press(const engine::Ref<BaseHeaderBtn>& h) {
        // A failed assertion leaves only this helper, so the caller carries on after a missing
        // header.
        ASSERT_TRUE(h);
        h->GetComponent<engine::Button>()->onClick().Invoke();
    }

    // Searches all lines since the last ClearLines, so a test that repeats cases has to clear the
    // log between them.
    static bool Logged(const std::string& text) {
        for (const auto& l : engine::Log::Lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }

    // True if at least one collider is enabled. A building with no collider at all gives false.
    static bool ColliderOn(BaseBuilding* b) {
        for (auto* c : b->GetComponents<engine::Collider>())
            if (c->enabled()) return true;
        return false;
    }
};

}  // namespace

TEST_F(BuildingsTest, ANewSaveAnswersItsQueries) {
    // A local save with its default records, independent of the shared instance that the fixture
    // uses.
    BuildData data;
    EXPECT_TRUE(data.PartsIsComplete(BuildType::BuildShip, 0));
    EXPECT_FALSE(data.PartsIsComplete(BuildType::BuildEnergy, 0));
    EXPECT_FALSE(data.PartsIsComplete(BuildType::BuildFloor, 101));
    std::vector<int32_t> ids;
    for (const auto& r : data.GetCompleteConstructInfoList(BuildType::BuildEnergy)) ids.push_back(r->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1000, 1001, 1002, 1003, 1004}));
    // Position 1 holds the technology building, the first energy step of a new save. The ship has
    // nothing incomplete, so its query gives null instead of some finished record.
    EXPECT_EQ(data.GetCurNeedBuildConstructInfo(BuildType::BuildEnergy), data.constructInfos[1]);
    EXPECT_EQ(data.GetCurNeedBuildConstructInfo(BuildType::BuildShip), nullptr);

    // Rows by record, machine type and model folder.
    auto tech = BuildData::GetBuildConfig(*data.constructInfos[1]);
    ASSERT_TRUE(tech);
    EXPECT_EQ(tech->name, "keyanshi");
    // No row belongs to this build type, and the lookup reports that with null.
    EXPECT_EQ(BuildData::GetBuildConfig(*Record(BuildType::BuildProcess, 0, -1, false, 0, false)), nullptr);
    EXPECT_EQ(data.GetConstructInfoByMachineType(MachineType::BigFarm).size(), 5u);
    // The name is given in capitals and still finds the record, so the lookup ignores case.
    EXPECT_EQ(data.GetConstructInfoByName("KEYANSHI", false), (std::vector<BuildData::Record>{data.constructInfos[1]}));
    auto ships = BuildData::GetConfigDataByMachineType(MachineType::ShipPart);
    // Stops the test if the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(ships.empty());
    EXPECT_EQ(ships.front()->name, "ship1");
}

// Position 0 is used only as a last resort. With 0 and 7 incomplete the answer is 7; with 0 alone
// it is 0; with 3 and 7 it is 3, the earliest of the rest; with none it is null.
TEST_F(BuildingsTest, TheNextToBuildIsTheFirstIncompleteAfterPositionZero) {
    struct Case {
        std::vector<size_t> incomplete;
        int expected;  // position, -1 for none
    };
    const Case cases[] = {{{0, 7}, 7}, {{0}, 0}, {{3, 7}, 3}, {{}, -1}};
    for (const auto& c : cases) {
        BuildData data;
        // Removes the default records, whose own ship entry would shift the positions.
        data.constructInfos.clear();
        for (size_t p = 0; p < 9; ++p) {
            const bool incomplete = std::find(c.incomplete.begin(), c.incomplete.end(), p) != c.incomplete.end();
            data.constructInfos.push_back(Record(BuildType::BuildShip, static_cast<int32_t>(p), 0, !incomplete, 0, false));
        }
        // Another type's incomplete record never counts.
        data.constructInfos.push_back(Record(BuildType::BuildEnergy, 0, -1, false, 0, false));
        auto got = data.GetCurNeedBuildConstructInfo(BuildType::BuildShip);
        if (c.expected < 0) {
            EXPECT_EQ(got, nullptr);
        } else {
            // Compares pointers: the query has to return the stored record itself, so that a
            // change made through it reaches the save.
            EXPECT_EQ(got, data.constructInfos[static_cast<size_t>(c.expected)]) << c.expected;
        }
    }
}

// The visible state a record is restored to when the station starts.
TEST_F(BuildingsTest, RecordsAreRestoredToWhatTheyShowed) {
    // Compared again after each case. A job resumed from a save must not take its cost a second
    // time.
    AppData::Instance()->metal = 5000;
    BuildGlobal::technologyLevel = 9;
    struct Case {
        const char* what;
        bool floor;
        std::shared_ptr<ConstructInfo> record;
        // In order: the finish header waits for a tap, the blueprint stands instead of the
        // finished model, a collider is enabled, a job was posted, and the level-up marker is
        // visible.
        bool header, blueprint, collider, posted, marker;
        float progressTime;
    };
    const float T0 = 10, T1 = 30;  // the technology building's first two build times
    // A job is posted again when the sent flag is set and the progress is below 1. At progress 1
    // the job is over and the header waits instead. A built machine with no job shows the level-up
    // marker, even if a cancel left its complete flag false; a finished floor shows none.
    const Case cases[] = {
        // A machine's model loading replaces its collider with an enabled one.
        {"first build done, not tapped", false, Record(BuildType::BuildEnergy, 0, -1, false, 1, true), true, true,
         true, false, false, 0},
        {"finished floor", true, Record(BuildType::BuildFloor, 101, 0, true, 0, false), false, false, false, false,
         false, 0},
        {"finished machine", false, Record(BuildType::BuildEnergy, 0, 0, true, 0, false), false, false, true, false,
         true, 0},
        {"cancelled upgrade", false, Record(BuildType::BuildEnergy, 0, 0, false, 0, false), false, false, true, false,
         true, 0},
        {"posted upgrade", false, Record(BuildType::BuildEnergy, 0, 0, false, 0, true), false, false, true, true,
         false, T1},
        // Resumed at half: the job keeps the level's whole time.
        {"first build half done", false, Record(BuildType::BuildEnergy, 0, -1, false, 0.5f, true), false, true, true,
         true, false, T0},
        {"cancelled first build", false, Record(BuildType::BuildEnergy, 0, -1, false, 0, false), false, true, true,
         false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::ClearLines();
        tasks.clear();
        // Leaves the case's own record as the only one, so the queries cannot pick up a record
        // from an earlier case.
        BuildData::Instance()->constructInfos.clear();
        EnergyBuild* b = Machine(c.floor ? FloorRow("floor_taikongcang0") : EnergyRow("keyanshi"), c.record);
        // Part of the restoring happens after a delay, so the headers and tasks are checked only
        // after this wait.
        Run(1.2);
        EXPECT_EQ(static_cast<bool>(b->buildHeaderBtn), c.header);
        EXPECT_EQ(Logged("没有点击完成按钮"), c.header);
        EXPECT_EQ(b->buildBefore->activeSelf(), c.blueprint);
        // One of the two models is visible at a time.
        EXPECT_EQ(b->buildAfter->activeSelf(), !c.blueprint);
        EXPECT_EQ(ColliderOn(b), c.collider);
        EXPECT_EQ(tasks.size(), c.posted ? 1u : 0u);
        // The marker object may exist and be switched off, so both its presence and its active
        // flag are needed.
        EXPECT_EQ(b->levelUpHeader && b->levelUpHeader->gameObject()->activeSelf(), c.marker);
        // The whole time of the next step is kept: an unbuilt machine uses the first time, 10,
        // even when half done, and one at level 0 uses the second, 30.
        if (c.posted) {
            EXPECT_FLOAT_EQ(c.record->progressTime, c.progressTime);
        }
        // A job posted again was paid when it was first posted.
        EXPECT_EQ(AppData::Instance()->metal, 5000);
        // Destroyed at once, so this machine is gone before the next case makes another one.
        engine::Object::DestroyImmediate(b->gameObject());
        Frame();
    }
}

// The models follow the level: 0 while unbuilt, 0 after the first
// completion, 1 after the next; each completion tells the parts its level.
TEST_F(BuildingsTest, CompletionsLoadTheModelsOfTheNewLevel) {
    AppData::Instance()->metal = 5000;
    BuildGlobal::technologyLevel = 0;
    auto record = Record(BuildType::BuildEnergy, 0, -1, false, 0, false);
    EnergyBuild* b = Machine(EnergyRow("keyanshi"), record);
    std::vector<std::string> completed;
    EventManager::Instance()->AddEvent("EventBuildComplete", this,
                                       [&](std::shared_ptr<BuildingConfigData> r) { completed.push_back(r->name); });

    // Each pass runs one whole job: start event, posted task, full progress, header press,
    // completion. The first pass takes the record from -1 to 0, the second from 0 to 1.
    for (int32_t level : {0, 1}) {
        EventManager::Instance()->TriggerEvent("EventBuildStart", b->buildingInfo);
        ASSERT_EQ(tasks.size(), static_cast<size_t>(level + 1));
        EXPECT_EQ(tasks.back()->taskEnum, TaskEnum::Build);
        EXPECT_EQ(tasks.back()->priority, PriorityEnum::Important);
        // Puts the progress to its end directly, in place of waiting out the build time. The
        // header has to appear within this call.
        b->OnUpdateConstruct(1);
        ASSERT_TRUE(b->buildHeaderBtn);
        // A first build and an upgrade use different headers, chosen by the level the record had
        // before the press.
        EXPECT_EQ(b->buildHeaderBtn->state, level == 0 ? HeaderState::CompleteBtn : HeaderState::LevelUpComplete);
        // Keeps its own reference, because the header has to be checked after the building may
        // have let go of it.
        const engine::Ref<BaseHeaderBtn> header = b->buildHeaderBtn;
        Press(header);
        // The press does not complete the step at once; the level and flags are read only after
        // the completion event has arrived.
        ASSERT_TRUE(FramesUntil([&] { return completed.size() == static_cast<size_t>(level + 1); }));
        // The header leaves with its press, so it cannot be pressed twice.
        ASSERT_TRUE(header);
        EXPECT_FALSE(header->gameObject()->activeInHierarchy());
        EXPECT_EQ(record->level, level);
        EXPECT_TRUE(record->isComplete);
        // If the flag stayed set, the next start of the station would take the finished job for
        // one still to be done.
        EXPECT_FALSE(record->isSendTask);
        EXPECT_EQ(b->GetComponent<Turret>()->Info()->level, level);
        // Lets the effects of this completion run out before the next start event.
        Run(3);
    }
    // Paid once per job: 50 then 200.
    EXPECT_EQ(AppData::Instance()->metal, 5000 - 50 - 200);
    const std::string prefix = "path:Prefabs/Scene/Build/keyanshi/BuildAfter_";
    std::vector<std::string> loads;
    // Keeps the lines that begin with the prefix and takes the one character after it, which is
    // the model number while that has a single digit.
    for (const auto& l : engine::Log::Lines())
        if (l.text.rfind(prefix, 0) == 0) loads.push_back(l.text.substr(prefix.size(), 1));
    EXPECT_EQ(loads, (std::vector<std::string>{"0", "0", "1"}));
}

namespace {

// A build manager made as the station scene holds it: the energy group with
// the technology building in front of the camera and one rest room.
class BuildManagerTest : public BuildingsTest {
protected:
    // Lives on the root object that SetUp makes; the scene owns it.
    BuildManager* manager = nullptr;
    // Names of the buildings whose panel was asked for. One tap should add one name.
    std::vector<std::string> panels;

    // Runs after the base SetUp, which provides the camera and listeners. The rest room's record
    // is added before the root is activated, because the manager binds buildings to records when
    // it starts.
    void SetUp() override {
        BuildingsTest::SetUp();
        auto* cam = engine::Camera::main();
        cam->transform()->SetPosition({0, 0, -10});
        // Level 0 and complete, so the rest room counts as usable. The technology building keeps
        // the unbuilt record that a new save already holds.
        auto rest = Record(BuildType::BuildEnergy, 1, 0, true, 0, false);
        BuildData::Instance()->constructInfos.push_back(rest);
        engine::GameObject* root = engine::GameObject::Create("BuildManager");
        root->SetActive(false);
        for (const char* g : {"Ship", "Floor", "Energy", "Crop"}) {
            engine::GameObject* go = engine::GameObject::Create(g);
            go->transform()->SetParent(root->transform(), false);
            if (std::string(g) == "Ship") go->AddComponent<ShipGroup>();
            if (std::string(g) == "Floor") go->AddComponent<BuildFloorGroup>();
            if (std::string(g) == "Energy") go->AddComponent<BuildEnergyGroup>();
            if (std::string(g) == "Crop") go->AddComponent<BuildCropGroup>();
        }
        // Each child carries the name of its config row, which is how the manager matches rows to
        // objects.
        auto child = [&](const char* name, const glm::vec3& at) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->transform()->SetParent(root->transform()->Find("Energy"), false);
            go->transform()->SetPosition(at);
            go->AddComponent<EnergyBuild>();
            go->AddComponent<engine::MeshCollider>();
            engine::GameObject* stand = engine::GameObject::Create("StandPos");
            stand->transform()->SetParent(go->transform(), false);
        };
        // In front of the camera, where a ray through the world origin meets it. The rest room
        // stands 40 units aside, so the taps of the tests do not reach it.
        child("keyanshi", {0, -1, 0});
        child("taikongcang0", {40, 0, 0});
        manager = root->AddComponent<BuildManager>();
        root->SetActive(true);
        EventManager::Instance()->AddEvent("showBuildPanel", this,
                                           [this](std::shared_ptr<BuildingConfigData> r) { panels.push_back(r->name); });
        // Time for the manager to bind both machines and for their models to load.
        Run(1.5);
    }
};

}  // namespace

TEST_F(BuildManagerTest, FindsTheBoundBuildingsAndSkipsRowsWithoutAChild) {
    EXPECT_TRUE(BuildManager::isInit);
    BaseBuilding* tech = manager->GetBuilding(BuildType::BuildEnergy, 0);
    ASSERT_TRUE(tech);
    EXPECT_EQ(tech->gameObject()->name(), "keyanshi");
    // The same record object as in the save, not a copy, so progress made by the building is what
    // gets saved.
    EXPECT_EQ(tech->constructInfo, BuildData::Instance()->constructInfos[1]);
    EXPECT_EQ(manager->GetBuilding(BuildType::BuildEnergy, 2), nullptr);  // taikongcang1 has no child
    EXPECT_EQ(manager->GetBuilding(BuildType::BuildProcess, 0), nullptr);
    // Rows without a child in the scene are left out rather than returned as null entries.
    EXPECT_EQ(manager->GetAllBaseBuild().size(), 2u);
    ASSERT_EQ(manager->GetRestRoom().size(), 1u);
    EXPECT_EQ(manager->GetRestRoom()[0]->gameObject()->name(), "taikongcang0");
    // The technology building is unbuilt, and its level becomes the global technology level.
    EXPECT_EQ(BuildGlobal::technologyLevel, -1);
    // The blueprint stands with its marker.
    EXPECT_TRUE(tech->buildBefore->activeSelf());
    EXPECT_TRUE(tech->pyramid && tech->pyramid->activeSelf());

    // Destroy takes effect with the coming frame, so the flag is checked only after one has run.
    engine::Object::Destroy(manager->gameObject());
    Frame();
    EXPECT_FALSE(BuildManager::isInit);
}

// A press and release on the building is a tap when the pointer moved at most 5 pixels.
TEST_F(BuildManagerTest, ATapMovesAtMostFivePixels) {
    // The distance is measured in a straight line: (3, 4) is exactly 5 and still a tap, while (4,
    // 4) is about 5.66 and is not, although neither part exceeds 5.
    struct Case {
        glm::vec2 move;
        bool tap;
    };
    const Case cases[] = {{{0, 0}, true}, {{3, 4}, true}, {{5, 0}, true}, {{6, 0}, false}, {{4, 4}, false}};
    auto* cam = engine::Camera::main();
    // Projects the world origin onto the screen, so the pointer hits the building at whatever
    // resolution the test runs.
    const glm::vec3 at = cam->WorldToScreenPoint({0, 0, 0});
    for (const auto& c : cases) {
        panels.clear();
        // The press gets a frame of its own. The move and the release come in the next one, so the
        // building must compare the release position with the remembered press position.
        engine::Input::InjectPointerDown(at.x, at.y);
        Frame();
        engine::Input::InjectPointerMove(at.x + c.move.x, at.y + c.move.y);
        engine::Input::InjectPointerUp(at.x + c.move.x, at.y + c.move.y);
        Frame();
        EXPECT_EQ(panels, c.tap ? std::vector<std::string>{"keyanshi"} : std::vector<std::string>{})
            << c.move.x << "," << c.move.y;
    }
    // Photo mode ignores taps.
    UIGlobal::isPhotograph = true;
    panels.clear();
    engine::Input::InjectPointerDown(at.x, at.y);
    Frame();
    engine::Input::InjectPointerUp(at.x, at.y);
    Frame();
    // The flag is static, so it is put back before the test ends.
    UIGlobal::isPhotograph = false;
    EXPECT_TRUE(panels.empty());
}

// A cancel clears the progress; an upgrade shows its level-up marker again.
TEST_F(BuildingsTest, ACancelledUpgradeShowsItsMarkerAgain) {
    AppData::Instance()->metal = 5000;
    BuildGlobal::technologyLevel = 9;
    auto record = Record(BuildType::BuildEnergy, 0, 0, true, 0, false);
    EnergyBuild* b = Machine(EnergyRow("keyanshi"), record);
    // A finished machine starts with its marker shown; without this the later checks would prove
    // nothing.
    ASSERT_TRUE(b->levelUpHeader && b->levelUpHeader->gameObject()->activeSelf());
    EventManager::Instance()->TriggerEvent("EventBuildStart", b->buildingInfo);
    record->progressRate += 0.001f;  // as the build panel marks a paid job
    // The marker goes as soon as the job starts, since no second upgrade can be started meanwhile.
    // The upgrade to level 1 costs 200.
    EXPECT_FALSE(b->levelUpHeader);
    EXPECT_EQ(AppData::Instance()->metal, 5000 - 200);
    EventManager::Instance()->TriggerEvent("EventCancelBuild", b->buildingInfo);
    EXPECT_EQ(record->progressRate, 0);
    // The level rises only on completion, so a cancel has nothing to take back here.
    EXPECT_EQ(record->level, 0);
    EXPECT_TRUE(b->levelUpHeader && b->levelUpHeader->gameObject()->activeSelf());
    // Another building's row does nothing here.
    EventManager::Instance()->TriggerEvent("EventBuildStart", EnergyRow("taikongcang0"));
    // Still the one task from the first start: every building hears the event, and each must
    // compare the row with its own before acting.
    EXPECT_EQ(tasks.size(), 1u);
}

// The build-type reader a template may carry keeps its type and touches no record.
TEST_F(BuildingsTest, AReadDataFromATemplateKeepsItsBuildTypeAndLeavesTheRecordsAlone) {
    // A crop record is present, so a reader that wrote to records of its type would have something
    // to change.
    BuildData::Instance()->constructInfos.push_back(Record(BuildType::BuildCrop, 0, 1, true, 0, false));
    // A snapshot of all serialised fields of the save, which catches a change in any record and
    // not just in the crop one.
    const engine::Json before = engine::WriteFields(*BuildData::Instance());
    auto prefab = engine::Prefab::Parse(
        R"({"root": {"name": "Crop", "components": [{"class": "ReadData", "fields": {"buildType": 3}}]}})", "test");
    ASSERT_TRUE(prefab);
    engine::GameObject* go = engine::Instantiate(*prefab);
    auto* read = go->GetComponent<ReadData>();
    ASSERT_NE(read, nullptr);
    // The number 3 in the template is read into the enum as the crop type.
    EXPECT_EQ(read->buildType, BuildType::BuildCrop);
    // Lets the component's start-up and update code run before the save is compared with the
    // snapshot.
    Frames(3);
    EXPECT_EQ(engine::WriteFields(*BuildData::Instance()), before);
}
