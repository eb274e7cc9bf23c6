/*
 * Drives one build grid through the building states it can show and checks its texts, buttons,
 * order key, prices and the effect of its click handlers. The fixture builds a small scene whose
 * building records the tests rewrite directly; Bind then pushes the changed record into the grid.
 * Clicks travel through the building events to the build manager and come back as changes to the
 * record and to the AppData stores. Level, progress and completion flag of the record, together
 * with the static technology level, decide almost everything checked here, so a test sets the ones
 * it relies on before it binds. The later tests place the dialogs around the grid: the list view,
 * the tab, the completion dialog, the single-grid dialog and the notice.
 */
#include "MachineFixture.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/EnergyBuild.h"
#include "game/station/ui/BuildContents.h"
#include "game/station/ui/BuildDlg.h"
#include "game/station/ui/BuildGrid.h"
#include "game/station/ui/BuildPanelDlg.h"
#include "game/hangar/EnemyManager.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

using namespace game;
using station_test::MachineFixture;

namespace {

// A build manager over the technology building, a granary and a big farm,
// and a panel made from the shipped template.
class BuildPanelTest : public MachineFixture {
protected:
    // Raw pointers into the scene, filled by SetUp. The scene objects own the components, so the
    // fixture never deletes them.
    BuildManager* manager = nullptr;
    BuildGrid* grid = nullptr;
    // Names carried by EventBuildStart, in the order received. An empty list after a click shows
    // that the grid refused before it raised the event.
    std::vector<std::string> started;

    // The order matters: template files and building records come first, then the object tree,
    // then the manager, and last the grid, which needs buildings to bind to.
    void SetUp() override {
        MachineFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(STATION_INSTALL_DIR) / "Resources/Prefabs/UI/Dlg/BuildDlg";
        fs::create_directories(install / "Resources/Prefabs/UI/Dlg");
        fs::copy(shipped, install / "Resources/Prefabs/UI/Dlg/BuildDlg", fs::copy_options::recursive);
        // Both records start at level -1, which means unbuilt. They are added before the manager
        // runs, so that it finds a record for these two machines; the technology building's record
        // is not added here.
        for (const char* name : {"liangcang0", "dajizuo0"}) {
            auto row = Row<EnergyBuildingConfigDatabase>(name);
            BuildData::Instance()->constructInfos.push_back(Record(*row, -1));
        }
        engine::GameObject* root = engine::GameObject::Create("BuildManager");
        // The root stays inactive until the groups, the buildings and the manager are all in
        // place, so that the manager comes alive over a finished tree instead of a half-built one.
        root->SetActive(false);
        for (const char* g : {"Ship", "Floor", "Energy", "Crop"}) {
            engine::GameObject* go = engine::GameObject::Create(g);
            go->transform()->SetParent(root->transform(), false);
            if (std::string(g) == "Ship") go->AddComponent<ShipGroup>();
            if (std::string(g) == "Floor") go->AddComponent<BuildFloorGroup>();
            if (std::string(g) == "Energy") go->AddComponent<BuildEnergyGroup>();
            if (std::string(g) == "Crop") go->AddComponent<BuildCropGroup>();
        }
        for (const char* name : {"keyanshi", "liangcang0", "dajizuo0"}) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->transform()->SetParent(root->transform()->Find("Energy"), false);
            go->AddComponent<EnergyBuild>();
            Node(go->transform(), "StandPos");
        }
        manager = root->AddComponent<BuildManager>();
        root->SetActive(true);
        // Gives the activated manager time to find its buildings and bind them to rows and records
        // before a test asks for one.
        Run(0.5);
        auto prefab = engine::Resources::Load<engine::PrefabAsset>("Prefabs/UI/Dlg/BuildDlg/BuildGrid");
        EXPECT_TRUE(prefab);
        grid = engine::Instantiate(*prefab->prefab)->GetComponent<BuildGrid>();
        EXPECT_TRUE(grid);
        grid->Init(true);
        EventManager::Instance()->AddEvent("EventBuildStart", this,
                                           [this](std::shared_ptr<BuildingConfigData> r) { started.push_back(r->name); });
    }
    // Looks a building up by the name in its config row, not by its object name. An unknown name
    // is recorded as a failure and gives null, which the callers here dereference without a check.
    BaseBuilding* Building(const char* name) const {
        for (BaseBuilding* b : manager->GetAllBaseBuild())
            if (b->GetBuildingInfo()->name == name) return b;
        ADD_FAILURE() << name;
        return nullptr;
    }
    // The grid does not have to notice a record edited behind its back, so the tests call this
    // again after changing level, progress or completion. SetData chooses the row and UpdateGrid
    // redraws from the record.
    void Bind(const char* name) {
        grid->SetData(Building(name)->GetBuildingInfo());
        grid->UpdateGrid();
    }
    template <class T>
    static bool Shown(const engine::Ref<T>& widget) {
        // Reads the widget's own active flag, so a hidden parent does not count. A missing widget
        // counts as hidden.
        return widget && widget->gameObject()->activeSelf();
    }
    // The buttons shown, in the order details, build, cancel, finish now.
    std::string Buttons() const {
        // One letter per button and a dash for a hidden one, so a whole button state compares as
        // one string: a running job reads "--CF" and an idle buildable one "IB--".
        std::string s;
        s += Shown(grid->infoBt) ? "I" : "-";
        s += Shown(grid->buildBt) ? "B" : "-";
        s += Shown(grid->cancelBt) ? "C" : "-";
        s += Shown(grid->immediatelyBuildBt) ? "F" : "-";
        return s;
    }
    std::string Name() const { return grid->nameLevelText->text(); }
    std::string Caption() const { return grid->buildBtText->text(); }
    std::string Price() const { return grid->diamondText->text(); }
};

}  // namespace

// Levels are stored from 0 with -1 for unbuilt, and shown from 1. Unbuilt and level 0 therefore
// both read LV.1 with icon 1, and level 4 reads LV.5 with icon 5. At level 9 the name changes to
// the full-level word while the icon still takes the number 10.
TEST_F(BuildPanelTest, TheNameLevelCaptionIconAndButtonsFollowTheLevel) {
    auto info = Building("keyanshi")->GetConstructInfo();
    struct Case {
        int32_t level;
        bool complete;
        const char* name;
        const char* caption;
        const char* icon;
        const char* buttons;
        bool block;
    } cases[] = {
        {-1, false, "科研室  <size=20>LV.1</size>", "建造", "keyanshi1", "IB--", true},
        {0, true, "科研室  <size=20>LV.1</size>", "升级", "keyanshi1", "IB--", true},
        {4, true, "科研室  <size=20>LV.5</size>", "升级", "keyanshi5", "IB--", true},
        {9, true, "科研室  <size=20>LV.满级</size>", "升级", "keyanshi10", "I---", false},
    };
    for (const auto& c : cases) {
        info->level = c.level;
        info->isComplete = c.complete;
        info->progressRate = 0;
        grid->SetData(Building("keyanshi")->GetBuildingInfo());
        grid->UpdateGrid();
        EXPECT_EQ(Name(), c.name) << c.level;
        // The build button is hidden at level 9, so its caption has no meaning there and is not
        // compared.
        if (c.level < 9) {
            EXPECT_EQ(Caption(), c.caption) << c.level;
        }
        EXPECT_EQ(grid->IconName(), c.icon) << c.level;
        EXPECT_EQ(Buttons(), c.buttons) << c.level;
        // The content block stays assigned at the top level; only its object is switched off. Code
        // that reads curContent can still rely on it for this building.
        ASSERT_TRUE(grid->curContent);
        EXPECT_EQ(grid->curContent->gameObject()->activeSelf(), c.block) << c.level;
    }
    // Uses the state left by the last case: complete, with no further level, which gives the key
    // 8.
    EXPECT_EQ(grid->GetOrder(), 8);
}

// Lower keys come first in the list: finished and waiting 0, running 1, unbuilt 3, upgradable 4,
// held back by technology 6, fully upgraded 8. Progress is looked at before the level, as the
// first two cases show.
TEST_F(BuildPanelTest, TheOrderKeysAndTheLockImage) {
    auto info = Building("liangcang0")->GetConstructInfo();
    // Level 2 is the dividing line of the last two cases: a granary at level 1 may take its next
    // step, while one at level 2 needs more and gets the lock.
    BuildGlobal::technologyLevel = 2;
    struct Case {
        bool complete;
        float rate;
        int32_t level;
        int32_t key;
        bool lock;
    } cases[] = {
        {false, 1, 0, 0, false},     {false, 0.5f, 0, 1, false}, {false, 0, -1, 3, false},
        {true, 0, 4, 8, false},      {true, 0, 1, 4, false},     {true, 0, 2, 6, true},
    };
    for (const auto& c : cases) {
        info->isComplete = c.complete;
        info->progressRate = c.rate;
        info->level = c.level;
        Bind("liangcang0");
        EXPECT_EQ(grid->GetOrder(), c.key) << c.level << " " << c.rate;
        EXPECT_EQ(Shown(grid->lockImg), c.lock) << c.key;
        // A locked grid offers nothing at all, not even the details button.
        if (c.lock) {
            EXPECT_EQ(Buttons(), "----");
        }
    }
    // A building without a saved record sorts after those held back.
    auto& records = BuildData::Instance()->constructInfos;
    // The local pointer keeps the record alive, but the save no longer lists it. The grid is not
    // bound again, so the change from key 6 to 7 shows that GetOrder notices the missing record
    // when it is called.
    std::erase(records, info);
    EXPECT_EQ(grid->GetOrder(), 7);
    EXPECT_TRUE(Shown(grid->lockImg));
    EXPECT_EQ(Buttons(), "----");
}

TEST_F(BuildPanelTest, BuildMarksTheJobAtOnceAndOffersCancelAndFinishNow) {
    BaseBuilding* lab = Building("keyanshi");
    auto info = lab->GetConstructInfo();
    // Unbuilt and idle: level -1, not complete, no progress. The next step is then row 0.
    info->level = -1;
    info->isComplete = false;
    info->progressRate = 0;
    AppData::Instance()->metal = 60;
    AppData::Instance()->diamond = 100;
    Bind("keyanshi");
    // Before the start the price is that of the whole build time, 10 seconds for row 0.
    EXPECT_EQ(Price(), std::to_string(GameMgr::Instance()->TimeConvertToDiamondNum(10)));

    grid->buildBt->onClick().Invoke();
    EXPECT_EQ(started, std::vector<std::string>{"keyanshi"});
    // Progress 0 means idle, so the click writes a tiny step of 0.001 to mark the job as running.
    // No frame has passed yet, which is why the buttons and the payment can be checked right after
    // the click.
    EXPECT_FLOAT_EQ(info->progressRate, 0.001f);
    EXPECT_EQ(Buttons(), "--CF");
    // The step costs 50 metal, so 60 leaves 10.
    EXPECT_EQ(AppData::Instance()->metal, 10);
    ASSERT_TRUE(lab->buildTask);

    // Finish now pays the shown price from the goods store and completes the step.
    const int32_t price = std::stoi(Price());
    grid->immediatelyBuildBt->onClick().Invoke();
    EXPECT_EQ(AppData::Instance()->diamond, 100 - price);
    EXPECT_GE(info->progressRate, 1.0f);

    // Without a running job finish now takes nothing.
    for (float rate : {0.0f, 1.0f}) {
        info->progressRate = rate;
        AppData::Instance()->diamond = 100;
        // The handler is called directly, because the button is not offered without a running job.
        // Progress 0 means not started and 1 means already done; the diamonds stay at 100 in both.
        grid->OnImmediatelyBtClick();
        EXPECT_EQ(AppData::Instance()->diamond, 100) << rate;
    }
}

// Each pass pays 300 and then cancels. With room for 100000 the metal goes from 400 to 100 and
// back to 400; with room for 200 the refund stops at 200 and the rest is lost.
TEST_F(BuildPanelTest, ACancelRefundsOnlyMetalUpToTheCapacity) {
    BaseBuilding* granary = Building("liangcang0");
    auto info = granary->GetConstructInfo();
    info->level = 0;
    info->isComplete = true;
    // High enough for row 1, so the click is not turned away by the technology gate and the
    // payment takes place.
    BuildGlobal::technologyLevel = 3;
    struct Case {
        int32_t metal;
        int32_t capacity;
        int32_t after;
    } cases[] = {{400, 100000, 400}, {400, 200, 200}};
    for (const auto& c : cases) {
        AppData::Instance()->metal = c.metal;
        AppData::Instance()->metalAccommodate = c.capacity;
        info->progressRate = 0;
        Bind("liangcang0");
        grid->buildBt->onClick().Invoke();
        // Row 1 costs 300.
        EXPECT_EQ(AppData::Instance()->metal, c.metal - 300);
        grid->cancelBt->onClick().Invoke();
        EXPECT_EQ(AppData::Instance()->metal, c.after);
        // A cancel must clear both the progress and the sent flag. If either stayed, the record
        // would still describe a job that has begun.
        EXPECT_EQ(info->progressRate, 0);
        EXPECT_FALSE(info->isSendTask);
    }
}

// The next step uses the row at level + 1 and is shown as level + 2: level 0 reads row 1 and
// displays LV2 with 90 seconds. A step passes only if the technology level and the goods both
// suffice, and an exact match is enough, as 300 metal for a cost of 300 shows.
TEST_F(BuildPanelTest, TheBlocksGateAndPriceTheNextStep) {
    auto info = Building("liangcang0")->GetConstructInfo();
    info->isComplete = true;
    struct Case {
        int32_t level;
        int32_t technology;
        int32_t metal;
        const char* levelText;
        const char* timeText;
        bool passes;
    } cases[] = {
        {-1, -1, 100, "LV1", "30s", false},  // row 0 asks for level 0 of the technology building
        {-1, 0, 100, "LV1", "30s", true},
        {0, 0, 1000, "LV2", "90s", false},   // row 1 asks for level 1
        {0, 1, 299, "LV2", "90s", false},    // metal short
        {0, 1, 300, "LV2", "90s", true},
        {4, 5, 0, "", "", true},             // no row after level 4: no block, nothing to check
    };
    for (const auto& c : cases) {
        info->level = c.level;
        info->progressRate = 0;
        BuildGlobal::technologyLevel = c.technology;
        AppData::Instance()->metal = c.metal;
        Bind("liangcang0");
        auto* block = grid->curContent.get();
        ASSERT_TRUE(block);
        // False only for the level 4 case. The block is then hidden and its texts are not
        // compared.
        const bool hasRow = c.levelText[0] != 0;
        EXPECT_EQ(block->gameObject()->activeSelf(), hasRow) << c.level;
        if (hasRow) {
            EXPECT_EQ(block->levelText1->text(), c.levelText);
            EXPECT_EQ(block->timeText->text(), c.timeText);
        }
        // The goods are checked only after the technology passes. The case with 1000 metal
        // therefore fails on technology alone, and the one with 299 fails on goods alone.
        EXPECT_EQ(block->CheckTechnologyLevel() && block->CheckGoods(), c.passes) << c.level << " " << c.metal;
    }
}

// Metal is set to 0 before each check, so CheckGoods can pass only for a step that costs nothing.
// A free step must also refund nothing, or starting and cancelling it would create metal.
TEST_F(BuildPanelTest, TheCropFieldsFirstBuildIsFreeAndItsCancelGivesNothing) {
    auto row = Row<CropBuildingConfigDatabase>("Crop_0");
    auto* go = engine::GameObject::Create("CropBlock");
    auto* block = go->AddComponent<CropContent>();
    // This block is made by hand instead of by a grid, so the test has to initialise it itself
    // before giving it data.
    block->Init();
    struct Case {
        int32_t id;
        int32_t level;
        bool free;
    } cases[] = {{0, -1, true}, {0, 0, false}, {1, -1, false}};
    for (const auto& c : cases) {
        auto record = Record(*row, c.level);
        // The row stays the same in all three cases and only the record's id changes, so it is the
        // record that decides whether the first build is free.
        record->id = c.id;
        AppData::Instance()->metal = 0;
        block->SetDataAndInfo(row, record);
        block->UpdateContent();
        EXPECT_EQ(block->CheckGoods(), c.free) << c.id << " " << c.level;
        block->ReturnBuildGoods();
        EXPECT_EQ(AppData::Instance()->metal > 0, !c.free) << c.id << " " << c.level;
    }
}

TEST_F(BuildPanelTest, TheTechnologyBlockIsGatedByTheCivilisationLevel) {
    auto info = Building("keyanshi")->GetConstructInfo();
    info->level = 0;
    info->isComplete = true;
    // The lowest value, as for an unbuilt technology building. The check further down must pass in
    // spite of it.
    BuildGlobal::technologyLevel = -1;
    Bind("keyanshi");
    auto* block = dynamic_cast<TechnologyContent*>(grid->curContent.get());
    ASSERT_TRUE(block);
    ASSERT_TRUE(block->nextData);
    // The civilisation level is also stored from 0 and shown from 1.
    EXPECT_EQ(block->levelText2->text(), std::to_string(block->nextData->worldLevel + 1));
    // The technology building's own level never gates it.
    EXPECT_TRUE(block->CheckTechnologyLevel());
    // The row is shared, so the test replaces it with its own copy before editing; raising
    // worldLevel in place would change it for every other holder of the pointer. One level above
    // the current civilisation level is then enough to refuse.
    block->nextData = std::make_shared<TechnologyConfigData>(*block->nextData);
    block->nextData->worldLevel = WorldData::Instance()->worldLevel + 1;
    EXPECT_FALSE(block->CheckTechnologyLevel());
}

TEST_F(BuildPanelTest, ABigFarmsPanelShowsNoBlockAndNoBuild) {
    // The granary is bound first so that a block exists and is visible. Only then does the second
    // bind prove that a block left from another building is cleared and hidden.
    Bind("liangcang0");
    ASSERT_TRUE(grid->curContent);
    Bind("dajizuo0");
    EXPECT_FALSE(grid->curContent);
    for (auto& [type, block] : grid->contentDictionary) EXPECT_FALSE(block->gameObject()->activeSelf());
    EXPECT_EQ(Buttons(), "I---");
    // Bypasses the hidden button: the handler itself must also refuse when there is no block.
    grid->OnBuildBtClick();
    EXPECT_TRUE(started.empty());
}

// The dialog reads the record before its level is raised, so it shows level + 2: a record at 3
// reads LV.5. The title depends on the step: -1 is reported as a repair, 0 as a build and 3 as an
// upgrade.
TEST_F(BuildPanelTest, TheCompletionDialogNamesTheStep) {
    auto* dlg = Place<BuildCompleteDlg>(ui, LayerEnum::NormalLayer, "BuildCompleteDlg");
    // The nodes are added before InitProperty, since the dialog's text fields are used straight
    // after it.
    for (const char* path : {"Bg/TitleText", "Bg/DescText", "Bg/NameBg/NameText"}) Add<engine::Text>(dlg->transform(), path);
    Add<engine::Image>(dlg->transform(), "Bg/MachineImage");
    dlg->InitProperty();
    auto row = Building("liangcang0")->GetBuildingInfo();
    auto info = Building("liangcang0")->GetConstructInfo();
    struct Case {
        int32_t level;
        const char* title;
        const char* name;
    } cases[] = {{-1, "修复成功", "LV.1     粮仓"}, {0, "建造完成", "LV.2     粮仓"}, {3, "升级完成", "LV.5     粮仓"}};
    for (const auto& c : cases) {
        info->level = c.level;
        dlg->OnShow(row);
        EXPECT_EQ(dlg->titleText->text(), c.title);
        EXPECT_EQ(dlg->nameText->text(), c.name);
        EXPECT_EQ(dlg->descText->text(), row->desc);
    }
}

namespace {
// A host that counts close requests instead of closing. It is a BaseLayer, the type the grid's dlg
// reference holds, and also a BuildGridHost.
class CountingHost : public BaseLayer, public BuildGridHost {
public:
    int closes = 0;
    void OnCloseBtn() override { ++closes; }
};
}  // namespace

// In the main layer a cancel closes the host if there is one, and otherwise hides the grid itself.
// A grid used as a list cell does neither, because the list must stay open.
TEST_F(BuildPanelTest, DetailsCancelAndFinishNowCloseTheHostOrThePanelButNotAListCell) {
    LightTemplate();
    auto* host = engine::GameObject::Create("Host")->AddComponent<CountingHost>();
    auto info = Building("liangcang0")->GetConstructInfo();
    struct Case {
        bool inMain;
        bool withHost;
        int closes;
        bool panelShown;
    } cases[] = {{true, true, 1, true}, {true, false, 0, false}, {false, false, 0, true}};
    for (const auto& c : cases) {
        grid->isInMainLayer = c.inMain;
        // The second case hides the grid, so it is switched on again before each case.
        grid->gameObject()->SetActive(true);
        host->closes = 0;
        // Half done, so that there is a running job for the cancel to act on.
        info->progressRate = 0.5f;
        Bind("liangcang0");
        grid->dlg = c.withHost ? engine::Ref<BaseLayer>(host) : engine::Ref<BaseLayer>();
        grid->OnCancelBtClick();
        // The closing step is not immediate; the result is read only after this wait.
        Run(1.5);
        EXPECT_EQ(host->closes, c.closes) << c.inMain << c.withHost;
        EXPECT_EQ(grid->gameObject()->activeSelf(), c.panelShown) << c.inMain << c.withHost;
    }
}

TEST_F(BuildPanelTest, TheListSortsByKeyAndKeepsTheFoundOrderOfEqualKeys) {
    engine::GameObject* viewObject = engine::GameObject::Create("LiveView");
    Node(viewObject->transform(), "Viewport/Content");
    auto* view = viewObject->AddComponent<BuildDlgView>();
    view->spaceEnum = SpaceEnum::LiveSpace;
    view->content = engine::Ref<engine::Transform>(viewObject->transform()->Find("Viewport/Content"));
    view->gridTemplate = engine::Resources::Load<engine::PrefabAsset>("Prefabs/UI/Dlg/BuildDlg/BuildGrid");
    auto granary = Building("liangcang0")->GetConstructInfo();
    auto names = [&] {
        std::vector<std::string> out;
        for (size_t i = 0; i < view->gridList.size(); ++i) {
            // The list order and the order of the children must agree, since the children's order
            // is what a layout shows.
            EXPECT_EQ(view->gridList[i]->transform()->GetSiblingIndex(), static_cast<int32_t>(i));
            out.push_back(view->gridList[i]->data->name);
        }
        return out;
    };
    // The big farm's record and the granary's are both unbuilt: key 3 each.
    view->UpdateGrids();
    EXPECT_EQ(names(), (std::vector<std::string>{"liangcang0", "dajizuo0"}));
    // Level 4 is the granary's last level, which moves its key from 3 to 8 and puts it behind the
    // big farm.
    granary->level = 4;
    granary->isComplete = true;
    view->UpdateGrids();
    EXPECT_EQ(names(), (std::vector<std::string>{"dajizuo0", "liangcang0"}));
}

// The view and the tab's own Bg node follow the toggle both ways, but the statistics line is
// written only on switching on. Otherwise changing tabs would report the tab being left as well.
TEST_F(BuildPanelTest, ATabShowsItsViewAndReportsOnlyWhenSwitchedOn) {
    engine::GameObject* bg = engine::GameObject::Create("Bg");
    Node(bg->transform(), "LiveView");
    engine::GameObject* tab = Node(bg->transform(), "Toggles/LiveToggle");
    Node(tab->transform(), "Bg");
    auto* toggle = tab->AddComponent<ChooseToggle>();
    toggle->viewEnum = BuildViewEnum::LiveView;
    toggle->showView = engine::Ref<engine::Transform>(bg->transform()->Find("LiveView"));
    for (bool on : {true, false}) {
        // Drops the line written by the first pass, which the second pass would otherwise find.
        engine::Log::ClearLines();
        toggle->OnValueChanged(on);
        EXPECT_EQ(bg->transform()->Find("LiveView")->gameObject()->activeSelf(), on);
        EXPECT_EQ(tab->transform()->Find("Bg")->gameObject()->activeSelf(), on);
        bool reported = false;
        for (const auto& line : engine::Log::Lines())
            reported |= line.text.find("DoStatisticsEvent:user_action,点击“建造列表目录”生活区") != std::string::npos;
        EXPECT_EQ(reported, on);
    }
}

TEST_F(BuildPanelTest, ShowBuildPanelOpensTheOneGridDialogAndRebindsItWhileOpen) {
    LightTemplate();
    auto* dlg = PlaceDlg<BuildPanelDlg>(ui, LayerEnum::NormalLayer, "BuildPanelDlg");
    auto prefab = engine::Resources::Load<engine::PrefabAsset>("Prefabs/UI/Dlg/BuildDlg/BuildGrid");
    // The dialog looks for its grid during InitProperty, so the instance is placed under it and
    // named beforehand.
    engine::Instantiate(*prefab->prefab, dlg->transform())->SetName("Grid");
    dlg->gameObject()->SetActive(false);
    // Registers this dialog under its type, so that opening by type shows this very instance, the
    // one the checks below look at.
    ui->layerDictList[static_cast<size_t>(LayerEnum::NormalLayer)].Set(typeid(BuildPanelDlg), dlg);
    dlg->InitProperty();
    ASSERT_TRUE(dlg->grid);
    EXPECT_TRUE(dlg->grid->isInMainLayer);

    // The building's tap raises the key; the build manager hands it on.
    for (const char* name : {"keyanshi", "liangcang0"}) {
        EventManager::Instance()->TriggerEvent("showBuildPanel", Building(name)->GetBuildingInfo());
        Run(0.5);
        EXPECT_TRUE(UIManager::IsShowLayer(dlg)) << name;
        EXPECT_EQ(dlg->grid->data->name, name);
        EXPECT_EQ(dlg->grid->dlg.get(), dlg);
    }
    // Details close the host through the panel's closing step.
    dlg->grid->OnInfoBtClick();
    Run(1.5);
    EXPECT_FALSE(UIManager::IsShowLayer(dlg));
}

// Each case arranges one reason for refusal and expects its own notice. The event must not be
// raised and the progress must stay 0, so a refused click cannot leave a half-started job.
TEST_F(BuildPanelTest, RefusalsTellWhyAndStartNothing) {
    LightTemplate();
    auto* notice = PlaceDlg<NoticeDlg>(ui, LayerEnum::TipLayer, "NoticeDlg");
    Add<engine::Text>(notice->transform(), "NoticeText");
    notice->gameObject()->SetActive(false);
    ui->layerDictList[static_cast<size_t>(LayerEnum::TipLayer)].Set(typeid(NoticeDlg), notice);
    notice->InitProperty();
    auto granaryRow = Building("liangcang0")->GetBuildingInfo();
    auto info = Building("liangcang0")->GetConstructInfo();
    struct Case {
        int machineType;
        MachineState state;
        int32_t level;
        bool assault;
        int32_t technology;
        bool repair;
        const char* notice;
    } cases[] = {
        {1, MachineState::Working, 0, false, 5, false, "太空舱正在工作中，无法升级"},
        {5, MachineState::Free, 0, true, 5, false, "正在战斗期间，无法升级"},
        {2, MachineState::Free, 0, false, 0, false, "科研室等级不足"},
        {2, MachineState::Badly, 0, true, 5, true, "战斗事件中无法维修！"},
    };
    for (const auto& c : cases) {
        // Written into the building's own row object, because the reason for refusal depends on
        // the machine type. The value 2 is put back after the loop.
        granaryRow->machineType = c.machineType;
        info->machineState = c.state;
        info->level = c.level;
        info->isComplete = true;
        info->progressRate = 0;
        EnemyManager::Instance()->isInAssaultEvent = c.assault;
        BuildGlobal::technologyLevel = c.technology;
        // Plenty of metal, so that lack of goods is never the reason for the refusal.
        AppData::Instance()->metal = 100000;
        Bind("liangcang0");
        // Calls the handlers directly, because some of these states hide the buttons.
        c.repair ? grid->OnRepairBtClick() : grid->OnBuildBtClick();
        Frame();
        EXPECT_EQ(notice->noticeText->text(), c.notice);
        EXPECT_TRUE(started.empty()) << c.notice;
        EXPECT_EQ(info->progressRate, 0) << c.notice;
    }
    granaryRow->machineType = 2;
    EnemyManager::Instance()->isInAssaultEvent = false;
}

// The remaining time is 10 seconds times the part not yet done, rounded: 0.001 leaves 9.99, which
// counts as 10, and 0.5 leaves 5.
TEST_F(BuildPanelTest, TheRunningBuildsPriceFollowsTheCountdownUntilThePanelCloses) {
    LightTemplate();
    auto info = Building("keyanshi")->GetConstructInfo();
    info->level = -1;
    info->isComplete = false;
    // Row 0 takes 10 s.
    struct Step {
        float rate;
        int32_t remain;
    } steps[] = {{0.001f, 10}, {0.5f, 5}, {0.75f, 2}};  // 2.5 s rounds to the even 2
    for (const auto& s : steps) {
        info->progressRate = s.rate;
        Bind("keyanshi");
        Frame();
        EXPECT_EQ(Price(), std::to_string(GameMgr::Instance()->TimeConvertToDiamondNum(static_cast<float>(s.remain))));
        EXPECT_EQ(Buttons(), "--CF");
    }
    // Leaves 0.1 seconds, which rounds to 0, so the buttons disappear although the progress is
    // still below 1. There is no Bind here: the grid's own frame update has to notice it, and with
    // no host set the grid then hides itself.
    info->progressRate = 0.99f;
    Frame();
    EXPECT_EQ(Buttons(), "----");
    Run(1.5);
    EXPECT_FALSE(grid->gameObject()->activeSelf());
}
