#include "HangarFixture.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/AppData.h"
#include "game/hangar/ShipCommonBuilding.h"
#include "game/hangar/ShipDlgs.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/WorldLevelUpDlg.h"
#include "game/station/ui/BuildGrid.h"

using namespace game;
using hangar_test::HangarFixture;

namespace {

class ShipBuildingTest : public HangarFixture {
protected:
    std::shared_ptr<BuildingConfigData> row;

    void SetUp() override {
        HangarFixture::SetUp();
        row = Row<ShipCommonConfigDatabase>("ship1");
        AppData::Instance()->metal = 5000;
        BuildGlobal::technologyLevel = 9;
    }
    ShipCommonBuilding* Ship(int32_t level, float progress = 0) {
        return Building<ShipCommonBuilding>(row, Record(*row, level, progress));
    }
    static std::string ModelName(const engine::Ref<engine::GameObject>& go) { return go ? go->name() : "(none)"; }
};

}  // namespace

// A fresh upgrade pays the next row; one resumed at 0.3 pays nothing. Both
// post a build job over the level's whole time, which the worker resumes at
// the share done (how long a resumed job takes: the defense tests).
TEST_F(ShipBuildingTest, AnUpgradePaysOnlyWhenFreshAndPostsTheWholeTime) {
    struct Case {
        float rate;
        int32_t metalAfter;
        float progressTime;
    } cases[] = {{0, 5000 - 164, 92}, {0.3f, 5000, 92}};
    for (const auto& c : cases) {
        AppData::Instance()->metal = 5000;
        ShipCommonBuilding* ship = Ship(0);
        ship->constructInfo->progressRate = c.rate;
        tasks.clear();
        EventManager::Instance()->TriggerEvent("EventBuildStart", row);
        EXPECT_EQ(AppData::Instance()->metal, c.metalAfter) << c.rate;
        EXPECT_NEAR(ship->constructInfo->progressTime, c.progressTime, 1e-3) << c.rate;
        EXPECT_TRUE(ship->constructInfo->isSendTask);
        EXPECT_FALSE(ship->constructInfo->isComplete);
        ASSERT_EQ(tasks.size(), 1u) << c.rate;
        EXPECT_EQ(tasks[0]->taskEnum, TaskEnum::Build);
        EXPECT_EQ(tasks[0]->priority, PriorityEnum::Important);
        engine::Object::DestroyImmediate(ship->gameObject());
        BuildData::Instance()->constructInfos.clear();
        Frame();
    }
}

// A save with the upgrade posted but not yet marked (sent, progress 0) posts
// the job again at start-up without paying a second time.
TEST_F(ShipBuildingTest, ARestoredPostedUpgradeIsNotPaidAgain) {
    auto record = Record(*row, 3);
    record->isComplete = false;
    record->isSendTask = true;
    Building<ShipCommonBuilding>(row, record);
    EXPECT_EQ(AppData::Instance()->metal, 5000);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_TRUE(record->isSendTask);
}

// From 9 the unfinished model is already stage 1; the completion tap brings
// both models to stage 1, level 10, and the level and stage texts go once.
TEST_F(ShipBuildingTest, CompletingNineToTenSwitchesBothStagesAndSendsEachTextOnce) {
    ShipCommonBuilding* ship = Ship(9);
    EXPECT_EQ(ModelName(ship->buildAfter), "BuildAfter_0");
    std::vector<std::string> completed;
    EventManager::Instance()->AddEvent("EventBuildComplete", this,
                                       [&](std::shared_ptr<BuildingConfigData> r) { completed.push_back(r->name); });
    EventManager::Instance()->TriggerEvent("EventBuildStart", row);
    EventManager::Instance()->TriggerEvent("EventBuildStartWork", ship->constructInfo);
    ASSERT_TRUE(FramesUntil([ship] { return static_cast<bool>(ship->buildBefore); }));
    EXPECT_EQ(ModelName(ship->buildBefore), "BuildBefore_1");
    EXPECT_TRUE(ship->buildBefore->activeSelf());

    ship->OnUpdateConstruct(1);
    ASSERT_TRUE(ship->buildHeaderBtn);
    EXPECT_EQ(ship->buildHeaderBtn->state, HeaderState::LevelUpComplete);
    Press(ship->buildHeaderBtn.get());
    ASSERT_TRUE(FramesUntil([&] { return !completed.empty(); }));
    EXPECT_EQ(ship->constructInfo->level, 10);
    EXPECT_EQ(ModelName(ship->buildBefore), "BuildBefore_1");
    EXPECT_EQ(ModelName(ship->buildAfter), "BuildAfter_1");
    EXPECT_FALSE(ship->constructInfo->isSendTask);
    EXPECT_EQ(LogCount("飞船1升至11级"), 1u);
    EXPECT_EQ(LogCount("飞船1升至1阶"), 1u);

    // Level 21 reaches the same remainder: that text is not sent again.
    ship->constructInfo->level = 19;
    ship->constructInfo->isComplete = false;
    ship->OnUpdateConstruct(1);
    Press(ship->buildHeaderBtn.get());
    ASSERT_TRUE(FramesUntil([&] { return completed.size() == 2; }));
    EXPECT_EQ(LogCount("飞船1升至21级"), 1u);
    EXPECT_EQ(LogCount("飞船1升至1阶"), 1u);
}

// The marker needs a next row: still there at 48, never at 49. Its tap opens
// the ship's build panel, which offers the build like any building's.
TEST_F(ShipBuildingTest, TheMarkerShowsAt48NotAt49AndOpensTheBuildPanel) {
    for (auto [level, marked] : {std::pair{48, true}, std::pair{49, false}}) {
        ShipCommonBuilding* ship = Ship(level);
        EXPECT_EQ(static_cast<bool>(ship->levelUpHeader), marked) << level;
        EXPECT_EQ(ship->GetExp() > 0, marked) << level;
        if (!marked) continue;
        std::vector<std::string> panels;
        EventManager::Instance()->AddEvent("showBuildPanel", this,
                                           [&](std::shared_ptr<BuildingConfigData> r) { panels.push_back(r->name); });
        Press(ship->levelUpHeader.get());
        EXPECT_EQ(panels, std::vector<std::string>{"ship1"});
        ship->OnByClick();
        EXPECT_EQ(panels.size(), 1u) << "a tap on the ship itself opens nothing";
    }
    auto prefab = engine::Resources::Load<engine::PrefabAsset>("Prefabs/UI/Dlg/BuildDlg/BuildGrid");
    ASSERT_TRUE(prefab);
    auto* grid = engine::Instantiate(*prefab->prefab)->GetComponent<BuildGrid>();
    grid->Init(true);
    grid->info = Record(*row, 48);
    grid->data = row;
    grid->ShowBts(0);
    EXPECT_TRUE(grid->buildBt->gameObject()->activeSelf());
    EXPECT_EQ(grid->buildBtText->text(), "升级");
}

// Level 25 is stage 2: the dialog shows two seconds after it is asked for,
// reports the stage 1-based, and its introduction is "ship1"'s text.
// Closed after the civilisation level rose, it opens that level's dialog once.
TEST_F(ShipBuildingTest, TheLevelUpDialogComesTwoSecondsLateWithTheStage) {
    ui->ShowLayer<ShipLevelUpDlg>(int32_t{25});
    ASSERT_TRUE(FramesUntil([&] { return ui->GetLayer<ShipLevelUpDlg>() != nullptr; }));
    auto* dlg = ui->GetLayer<ShipLevelUpDlg>();
    EXPECT_EQ(LogCount("弹出“Lv3飞船”升级界面"), 1u);
    Run(1.8);
    EXPECT_FALSE(UIManager::IsShowLayer(dlg));
    Run(0.3);
    EXPECT_TRUE(UIManager::IsShowLayer(dlg));
    EXPECT_EQ(dlg->introduceText->text(), row->desc);
    // The civilisation level rose meanwhile: its dialog follows the close, once.
    WorldData::Instance()->worldLevel = 1;
    dlg->OnKnowBtClick();
    EXPECT_EQ(LogCount("点击确定关闭“Lv3飞船”升级界面"), 1u);
    EXPECT_EQ(BuildGlobal::recodeLevel, 1);
    ASSERT_TRUE(FramesUntil([&] { return UIManager::IsShowLayer(ui->GetLayer<WorldLevelUpDlg>()); }));
    ui->HideLayer<WorldLevelUpDlg>();
    Run(1);
    ui->ShowLayer<ShipLevelUpDlg>(int32_t{25});
    Run(2.1);
    dlg->OnKnowBtClick();
    Run(1);
    EXPECT_FALSE(UIManager::IsShowLayer(ui->GetLayer<WorldLevelUpDlg>()));
}

// Without a next row the page hides itself, prices 0 s and lets both checks pass.
TEST_F(ShipBuildingTest, AtTheTopLevelThePageHidesAndBothChecksPass) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>("Prefabs/UI/Dlg/BuildDlg/Content/CommonContent");
    ASSERT_TRUE(prefab);
    auto* page = engine::Instantiate(*prefab->prefab)->AddComponent<ShipPartContent>();
    page->Init();
    AppData::Instance()->metal = 0;
    for (auto [level, shown, checks] : {std::tuple{49, false, true}, std::tuple{0, true, false}}) {
        page->SetDataAndInfo(row, Record(*row, level));
        page->UpdateContent();
        EXPECT_EQ(page->gameObject()->activeSelf(), shown) << level;
        EXPECT_EQ(page->buildTotalTime, shown ? 92 : 0) << level;
        EXPECT_TRUE(page->CheckTechnologyLevel());
        EXPECT_EQ(page->CheckGoods(), checks) << level;
    }
    EXPECT_EQ(page->timeText->text(), "92s");
    EXPECT_EQ(page->levelText1->text(), "LV1");
}

// The blueprint pieces of completed ship-type records hide at the start, the
// others when their completion comes; a piece without a record stays.
TEST_F(ShipBuildingTest, BlueprintPiecesHideWithTheirCompletedShipRecords) {
    auto* data = BuildData::Instance();
    data->constructInfos.push_back(Record(*row, 0));
    auto part = std::make_shared<BuildingConfigData>(*row);
    part->id = 2;
    data->constructInfos.push_back(Record(*part, 0));
    engine::GameObject* root = engine::GameObject::Create("BlueShip");
    root->SetActive(false);
    for (int32_t i = 0; i < 4; ++i) {
        engine::GameObject* piece = engine::GameObject::Create("Part" + std::to_string(i));
        piece->transform()->SetParent(root->transform(), false);
        engine::GameObject::Create("BuildBefore")->transform()->SetParent(piece->transform(), false);
    }
    auto* mgr = root->AddComponent<BlueShipPartMgr>();
    root->SetActive(true);
    Frames(2);
    auto shown = [mgr] {
        std::string s;
        for (const auto& p : mgr->shipPartList) s += p->gameObject()->activeSelf() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(shown(), "0101");
    part->id = 1;
    EventManager::Instance()->TriggerEvent("EventBuildComplete", part);
    auto other = Row<EnergyBuildingConfigDatabase>("wuqi0");
    auto machine = std::make_shared<BuildingConfigData>(*other);
    machine->id = 3;
    EventManager::Instance()->TriggerEvent("EventBuildComplete", machine);
    EXPECT_EQ(shown(), "0001");
}
