/*
 * Puts a BuildInfoDlg together from bare nodes, shows it for building rows whose level and
 * progress the test chooses, and reads back its title, buttons, content and payments. SetUp
 * registers the dialogs with ui, Saved adds the record that belongs to a row, Open asks for the
 * dialog and Run lets time pass before the checks. Records and currencies live in singletons such
 * as BuildData and AppData, so tests set them before opening and may change a saved record while
 * the dialog is up.
 */
#include "MachineFixture.h"

#include "engine/core/Mathf.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/WorldLevelUpDlg.h"
#include "game/station/ui/BuildInfoContents.h"
#include "game/station/ui/BuildInfoDlg.h"
#include "game/ui/NoticeDlg.h"

using namespace game;
using station_test::MachineFixture;

namespace {

class BuildInfoDlgTest : public MachineFixture {
protected:
    BuildInfoDlg* dlg = nullptr;
    std::vector<std::string> started;

    void SetUp() override {
        MachineFixture::SetUp();
        LightTemplate();
        // The frame of the dialog is made by hand below, but the contents it loads come from the
        // shipped files, copied into the test's own install folder.
        std::filesystem::copy(std::filesystem::path(STATION_INSTALL_DIR) / "Resources/Prefabs/UI/Dlg/BuildInfoDlg",
                              install / "Resources/Prefabs/UI/Dlg/BuildInfoDlg", std::filesystem::copy_options::recursive);
        dlg = Register<BuildInfoDlg>(LayerEnum::NormalLayer, "BuildInfoDlg");
        // These nodes have to be in place before InitProperty is called on the dialog further
        // down.
        for (const char* label : {"Bg/TitleText", "BuildBt/BtnText", "ImmediatelyBt/DiamondImg/Text"})
            Add<engine::Text>(dlg->transform(), label);
        Add<engine::Image>(dlg->transform(), "Icon");
        for (const char* button : {"Bg/CloseBt", "BuildBt", "CancelBt", "ImmediatelyBt", "KnowBt"})
            Add<engine::Button>(dlg->transform(), button);
        Node(dlg->transform(), "Content");
        auto* notice = Register<NoticeDlg>(LayerEnum::TipLayer, "NoticeDlg");
        Add<engine::Text>(notice->transform(), "NoticeText");
        notice->InitProperty();
        Register<WorldLevelUpDlg>(LayerEnum::TipLayer, "WorldLevelUpDlg")->InitProperty();
        dlg->InitProperty();
        // Collects the row name of each build that starts, which lets a test tell a press that
        // took effect from one that did not.
        EventManager::Instance()->AddEvent("EventBuildStart", this,
                                           [this](std::shared_ptr<BuildingConfigData> r) { started.push_back(r->name); });
    }
    template <class T>
    T* Register(LayerEnum layer, const std::string& name) {
        T* made = PlaceDlg<T>(ui, layer, name);
        made->gameObject()->SetActive(false);
        // Entered under its type, so showing or fetching a dialog by type reaches this instance.
        // It begins inactive because nothing has shown it yet.
        ui->layerDictList[static_cast<size_t>(layer)].Set(typeid(T), made);
        return made;
    }
    // Level -1 means not built yet, and rate is the progress of the running build from 0 to 1. The
    // returned record is the one BuildData holds, so changing it later changes what the dialog
    // sees.
    std::shared_ptr<ConstructInfo> Saved(const BuildingConfigData& row, int32_t level, float rate = 0) {
        auto info = Record(row, level);
        info->progressRate = rate;
        BuildData::Instance()->constructInfos.push_back(info);
        return info;
    }
    // With onlyCur the dialog shows the current level alone, and it comes up about a second late.
    // The callback runs after the dialog has been hidden again.
    void Open(const std::shared_ptr<BuildingConfigData>& row, bool onlyCur = false, Action cb = nullptr) {
        ui->ShowLayer<BuildInfoDlg>(BuildInfoDlgParam{onlyCur, row, std::move(cb)});
    }
    std::string Text(const std::string& path) { return TextAt(dlg->transform(), path); }
    bool Active(const char* path) { return dlg->transform()->Find(path)->gameObject()->activeSelf(); }
    // Joins the names of the active buttons in a fixed order, so one comparison covers both those
    // that are on and those that are off. CloseBt is left out.
    std::string Buttons() {
        std::string on;
        for (const char* b : {"BuildBt", "CancelBt", "ImmediatelyBt", "KnowBt"})
            if (Active(b)) on += std::string(on.empty() ? "" : " ") + b;
        return on;
    }
    engine::Transform* ContentRoot() { return dlg->curContent ? dlg->curContent->transform() : nullptr; }
    std::string ContentText(const std::string& path) {
        engine::Transform* root = ContentRoot();
        // The marker makes a failed comparison say that there was no content, as opposed to a
        // wrong text.
        return root ? TextAt(root, path) : "(no content)";
    }
    // No content or no such node counts as inactive, whereas Active needs a path that exists.
    bool ContentActive(const std::string& path) {
        engine::Transform* root = ContentRoot();
        engine::Transform* t = root ? root->Find(path) : nullptr;
        return t && t->gameObject()->activeSelf();
    }
};

}  // namespace

TEST_F(BuildInfoDlgTest, TheTitleTheValuesAndTheButtonsFollowTheLevelTheProgressAndTheView) {
    auto row = Row<EnergyBuildingConfigDatabase>("liangcang0");
    // Levels count from 0 and titles from 1, so level 1 reads LV.2. Level 4 is the last, and its
    // title says 满级, top level, in place of a number. An unbuilt building already reads LV.1, with
    // 0 as its present value and 500 as its next.
    ASSERT_EQ(row->bestLevel, 4);
    auto info = Saved(*row, -1);
    // Progress picks the buttons: 0 offers the build, a value strictly between 0 and 1 offers
    // cancel and finish now, and 1 offers nothing. The top level has no button either, and the
    // current-level view has KnowBt alone, even at progress 0.5.
    struct Case {
        int32_t level;
        float rate;
        bool onlyCur;
        const char* title;
        const char* buttons;
        const char* caption;
        const char* cur;
        const char* next;  // "" when the next value and arrow are hidden
    } cases[] = {
        {-1, 0, false, "粮仓  <size=20>LV.1</size>", "BuildBt", "建造", "0", "500"},
        {0, 0, false, "粮仓  <size=20>LV.1</size>", "BuildBt", "升级", "500", "1200"},
        {0, 0.5f, false, "粮仓  <size=20>LV.1</size>", "CancelBt ImmediatelyBt", "升级", "500", "1200"},
        {0, 1, false, "粮仓  <size=20>LV.1</size>", "", "升级", "500", "1200"},
        {4, 0, false, "粮仓  <size=20>LV.满级</size>", "", "", nullptr, ""},
        {1, 0.5f, true, "粮仓  <size=20>LV.2</size>", "KnowBt", "", "1200", ""},
    };
    for (const auto& c : cases) {
        info->level = c.level;
        info->progressRate = c.rate;
        Open(row, c.onlyCur);
        // The current-level view needs more than its delay of one second, the full view hardly any
        // time.
        Run(c.onlyCur ? 1.2 : 0.1);
        EXPECT_EQ(Text("Bg/TitleText"), c.title) << c.level;
        EXPECT_EQ(Buttons(), c.buttons) << c.level;
        // An empty caption, like a null present value below, means that the case does not check
        // it.
        if (*c.caption) { EXPECT_EQ(Text("BuildBt/BtnText"), c.caption) << c.level; }
        if (c.cur) { EXPECT_EQ(ContentText("PropertyItem1/PropertyText1"), c.cur) << c.level; }
        EXPECT_EQ(ContentActive("PropertyItem1/ArrowImg"), *c.next != 0) << c.level;
        if (*c.next) { EXPECT_EQ(ContentText("PropertyItem1/PropertyText2"), c.next) << c.level; }
        // The introduction only in the current-level view.
        EXPECT_EQ(ContentActive("IntroduceText"), c.onlyCur) << c.level;
        if (c.onlyCur) { EXPECT_EQ(ContentText("IntroduceText"), "简介:" + row->desc); }
        ui->HideLayer<BuildInfoDlg>();
        // Lets the hide run out before the next case changes the record.
        Run(1.1);
    }
}

TEST_F(BuildInfoDlgTest, FinishNowPaysOnlyWhileABuildIsRunning) {
    auto row = Row<EnergyBuildingConfigDatabase>("liangcang0");
    auto info = Saved(*row, 0);
    // At 0 and at 1 no build is running, so the 10 diamonds stay; at 0.5 the price of 4 is paid
    // and 6 remain.
    for (float rate : {0.0f, 1.0f, 0.5f}) {
        AppData::Instance()->diamond = 10;
        info->progressRate = rate;
        Open(row);
        Run(0.1);
        // Set right before the press with no frame between them, because a running build writes
        // its own price each frame.
        dlg->UpdateImmediatelyBtText(4);
        Press(dlg->transform(), "ImmediatelyBt");
        EXPECT_EQ(AppData::Instance()->diamond, rate > 0 && rate < 1 ? 6 : 10) << rate;
        ui->HideLayer<BuildInfoDlg>();
        Run(1.1);
    }
    // Short of diamonds: a notice, nothing paid.
    AppData::Instance()->diamond = 3;
    // The record still has progress 0.5 from the last round, so a build is running and only the 3
    // diamonds against a price of 4 prevent the payment.
    Open(row);
    Run(0.1);
    dlg->UpdateImmediatelyBtText(4);
    Press(dlg->transform(), "ImmediatelyBt");
    EXPECT_EQ(AppData::Instance()->diamond, 3);
    // The notice says that there are not enough diamonds.
    EXPECT_EQ(TextAt(ui->GetLayer<NoticeDlg>()->transform(), "NoticeText"), "钻石不足");
}

TEST_F(BuildInfoDlgTest, TheEmbeddedBlockWritesTheFinishNowPriceAsTheBuildRuns) {
    auto row = Row<EnergyBuildingConfigDatabase>("liangcang0");
    auto info = Saved(*row, 0);
    info->progressRate = 0.5f;
    Open(row);
    Run(0.1);
    ASSERT_TRUE(dlg->curContent);
    BaseBuildUIContent* block = dlg->curContent->uiContent.get();
    ASSERT_TRUE(block) << "the granary's content embeds the build panel's block";
    // With no build time the price would not depend on progress, and the comparisons below would
    // show nothing.
    ASSERT_GT(block->buildTotalTime, 0);
    // Prices the time left with the block's own formula. For a total of 100, progress 0.9 leaves
    // 10 to be priced.
    const auto price = [&](float rate) {
        return std::to_string(block->CalculateDiamondNum(
            engine::Mathf::RoundToInt((1 - rate) * static_cast<float>(block->buildTotalTime))));
    };
    ASSERT_TRUE(dlg->diamondText);
    EXPECT_EQ(dlg->diamondText->text(), price(0.5f));
    // The price follows the running build, frame by frame.
    info->progressRate = 0.9f;
    Run(0.1);
    EXPECT_EQ(dlg->diamondText->text(), price(0.9f));
}

TEST_F(BuildInfoDlgTest, ABigFarmShowsNoContentAndNoBuildButton) {
    auto granary = Row<EnergyBuildingConfigDatabase>("liangcang0");
    // A copy, so the granary's own row keeps its name, id and type.
    auto farm = std::make_shared<BuildingConfigData>(*granary);
    farm->name = "bigfarm";
    farm->id = 90;
    farm->machineType = static_cast<int32_t>(MachineType::BigFarm);
    Saved(*granary, 0);
    Saved(*farm, 0);
    // The granary goes first so that there is content on display; opening the farm then has to
    // clear it away and not merely show none of its own.
    Open(granary);
    Run(0.1);
    ASSERT_TRUE(dlg->curContent);
    // Remembered here because curContent is null once the farm is open. The object is only
    // switched off, so it can still be asked for its state.
    engine::GameObject* granaryContent = dlg->curContent->gameObject();
    ui->HideLayer<BuildInfoDlg>();
    Run(1.1);
    Open(farm);
    Run(0.1);
    EXPECT_FALSE(dlg->curContent);
    EXPECT_FALSE(granaryContent->activeSelf());
    EXPECT_EQ(Buttons(), "");
    // A build pressed anyway starts nothing.
    dlg->OnBuildBtClick();
    EXPECT_TRUE(started.empty());
}

TEST_F(BuildInfoDlgTest, TheCurrentLevelViewComesASecondLateUnlessAnotherShowOrAHideCameFirst) {
    auto row = Row<EnergyBuildingConfigDatabase>("liangcang0");
    Saved(*row, 1);
    int called = 0;
    Open(row, true, [&called] { ++called; });
    // Half a second is too early; with the next 0.7 the total of 1.2 is past the delay.
    Run(0.5);
    EXPECT_FALSE(ui->IsShowLayer(dlg));
    Run(0.7);
    EXPECT_TRUE(ui->IsShowLayer(dlg));
    EXPECT_EQ(Buttons(), "KnowBt");
    Press(dlg->transform(), "KnowBt");
    Run(1.1);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(ui->IsShowLayer(dlg));

    // A full view opened and closed before the late one comes drops it.
    Open(row, true, [&called] { ++called; });
    // At 0.3 seconds the late view is still waiting. The full view opens and closes by about 0.4,
    // and two further seconds go well past the moment when the late one was due.
    Run(0.3);
    Open(row);
    Run(0.1);
    EXPECT_EQ(Buttons(), "BuildBt");
    Press(dlg->transform(), "Bg/CloseBt");
    Run(2);
    EXPECT_FALSE(ui->IsShowLayer(dlg));
}

TEST_F(BuildInfoDlgTest, AHideAfterACivilisationRiseAnnouncesItBeforeTheCallback) {
    auto row = Row<EnergyBuildingConfigDatabase>("liangcang0");
    Saved(*row, 1);
    // A recorded level of 0 below the world level of 1 is the rise that the hide notices; it then
    // brings the record up to 1, so the same rise is not announced twice.
    BuildGlobal::recodeLevel = 0;
    WorldData::Instance()->worldLevel = 1;
    int called = 0;
    Open(row, false, [&called] { ++called; });
    Run(0.1);
    Press(dlg->transform(), "Bg/CloseBt");
    EXPECT_EQ(BuildGlobal::recodeLevel, 1);
    EXPECT_TRUE(ui->IsShowLayer<WorldLevelUpDlg>());
    EXPECT_EQ(called, 0);
    // The callback is held back until the announcement is closed, and the run after it leaves time
    // for that to finish.
    ui->GetLayer<WorldLevelUpDlg>()->CloseBt();
    Run(2.5);
    EXPECT_EQ(called, 1);
}

TEST_F(BuildInfoDlgTest, CropFieldZeroBuildsFreeAndItsCancelRefundsNothing) {
    // Without metal a build that has a price cannot start, so the press on Crop_1 does nothing
    // while the one on Crop_0 goes through.
    AppData::Instance()->metal = 0;
    AppData::Instance()->metalAccommodate = 1000;
    BuildGlobal::technologyLevel = 0;
    auto field0 = Row<CropBuildingConfigDatabase>("Crop_0");
    auto field1 = Row<CropBuildingConfigDatabase>("Crop_1");
    auto info0 = Saved(*field0, -1);
    Saved(*field1, -1);
    Open(field1);
    Run(0.1);
    Press(dlg->transform(), "BuildBt");
    EXPECT_TRUE(started.empty());
    ASSERT_TRUE(dlg->curContent);
    // Called directly, although no build has started, to show that Crop_1 does have a price to
    // return. Without this, the 0 for Crop_0 would prove little.
    dlg->curContent->ReturnBuildGoods();
    const int32_t refund = AppData::Instance()->metal;
    EXPECT_GT(refund, 0);
    ui->HideLayer<BuildInfoDlg>();
    Run(1.1);

    AppData::Instance()->metal = 0;
    Open(field0);
    Run(0.1);
    Press(dlg->transform(), "BuildBt");
    EXPECT_EQ(started, std::vector<std::string>{"Crop_0"});
    // A new build starts at 0.001 and not at 0, since only progress above 0 marks it as running
    // and brings up the cancel and finish-now buttons.
    EXPECT_FLOAT_EQ(info0->progressRate, 0.001f);
    EXPECT_EQ(Buttons(), "CancelBt ImmediatelyBt");
    dlg->curContent->ReturnBuildGoods();
    EXPECT_EQ(AppData::Instance()->metal, 0);
}

TEST_F(BuildInfoDlgTest, AFloorListsAtMostThreeLevelsOfTheBuildingItCarries) {
    struct Case {
        const char* prefab;
        // A prefab name that is not recognised, as in the second case, counts as carrying an
        // Accumulator.
        MachineType carried;
    } cases[] = {{"taikongcang", MachineType::RestRoom}, {"no-such-model", MachineType::Accumulator}};
    auto floor = Row<FloorBuildingConfigDatabase>("floor_taikongcang0");
    Saved(*floor, -1);
    for (const auto& c : cases) {
        // The same floor row serves both cases; the prefab name alone decides which building it
        // carries.
        floor->prefabName = c.prefab;
        EXPECT_EQ(FloorInfoContent::GetMachineType(c.prefab), c.carried);
        BuildRowLists lists;
        lists.SetBuildDataArr();
        auto carried = lists.GetBuildData(c.carried);
        ASSERT_TRUE(carried);
        Open(floor);
        Run(0.1);
        engine::Transform* container = ContentRoot()->Find("BuildContainer");
        // Levels count from 0, so there is one more than bestLevel. A bestLevel of 4 gives five
        // levels, which the limit cuts to three.
        const int32_t n = std::min(carried->bestLevel + 1, FloorInfoContent::kMaxLevelItems);
        // Stops the test on a wrong count, because the loop below reaches for n children.
        ASSERT_EQ(container->childCount(), n) << c.prefab;
        for (int32_t i = 0; i < n; ++i) EXPECT_EQ(TextAt(container->GetChild(i), "Text"), "LV" + std::to_string(i + 1));
        ui->HideLayer<BuildInfoDlg>();
        Run(1.1);
    }
}
