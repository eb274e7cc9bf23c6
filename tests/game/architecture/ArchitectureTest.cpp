// The architectures of both districts over the shipped tables and templates:
// binding, the build and upgrade cycle, time away and the producing works.

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureBuildLayer.h"
#include "game/architecture/ArchitectureHeaders.h"
#include "game/architecture/ArchitectureUpLevelDlg.h"
#include "game/architecture/TechnologyUpperPreviewDlg.h"
#include "game/guide/GuideManager.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/core/AppData.h"
#include "game/core/TimeManager.h"
#include "game/core/UserCtrl.h"
#include "game/exploration/LevelManager.h"
#include "game/core/UserData.h"
#include "game/ui/NoticeDlg.h"
#include "tests/game/architecture/ArchitectureFixture.h"

using namespace game;
using architecture_test::ArchitectureTest;

namespace {

// Follows a building's saved entry from locked to built and upgraded, with the coins, stocks and
// capacities that this moves. User data, saved entries and the exit time are set before Init or
// Reload, since binding reads them and credits the time away. A build is started by event or
// dialog, runs until isTimeEnd, and holds the single building slot until its completion tap, after
// which the level rises. The later tests check how the build, upgrade and preview dialogs read the
// same state, and how the factory picks a class.
TEST_F(ArchitectureTest, ANewGameBindsTheFourDefaultsAndASecondInitAddsNoEntry) {
    Manager()->Init();
    const std::pair<ArchitectureType, int32_t> defaults[] = {{ArchitectureType::Technology, 0},
                                                             {ArchitectureType::MaterialConverter, 18},
                                                             {ArchitectureType::Workbench, 12},
                                                             {ArchitectureType::Warehouse, 19}};
    for (const auto& [type, id] : defaults) {
        BaseArchitecture* a = Manager()->GetArchitectureData(type, id);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_EQ(a->architectureInfo->level, 1) << id;
        // Compares pointers: the building must work on the very entry in the data list, as
        // progress written to a copy would never reach the saved data.
        EXPECT_EQ(a->architectureInfo.get(), Entry(type, id).get()) << id;
    }
    // Everything else starts locked; the unlock check opens what level 1 allows.
    for (const auto& row : Manager()->allArchitectureConfigData) {
        auto entry = Entry(static_cast<ArchitectureType>(row->architectureType), row->id);
        ASSERT_TRUE(entry) << row->id;
        // Skips the defaults, which begin built.
        if (entry->level == 1) continue;
        // Level 0 means open for building and -1 locked. The fixture sets technology level 1, so
        // rows that unlock at 1 or below are open.
        EXPECT_EQ(entry->level, row->technologyUnlock <= 1 ? 0 : -1) << row->id;
    }
    BaseArchitecture* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->gameObject()->name(), "no21");
    EXPECT_NE(Under(counter, "HeaderPos"), nullptr);

    // Both counts are taken before the reload. It makes new scene objects but has to find the old
    // entries again instead of appending more.
    const size_t entries = ArchitectureData::Instance()->architectureInfos.size();
    const size_t objects = Manager()->architecturesGroup.size();
    Reload();
    EXPECT_EQ(ArchitectureData::Instance()->architectureInfos.size(), entries);
    EXPECT_EQ(Manager()->architecturesGroup.size(), objects);
    EXPECT_EQ(Manager()->GetArchitectureData(ArchitectureType::Counter, 21)->architectureInfo.get(),
              Entry(ArchitectureType::Counter, 21).get());
}

TEST_F(ArchitectureTest, ABuildIsPaidOnceRefusedWhileAnotherRunsAndCompletedByItsTap) {
    Manager()->Init();
    BaseArchitecture* counter = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    ASSERT_EQ(counter->architectureInfo->level, 0);
    // The counter costs 50, so 40 coins are refused, and the entry stays complete because nothing
    // was started.
    UserData::Instance()->coin = 40;
    StartBuild(counter);
    EXPECT_EQ(Notice(), "资源不足");
    EXPECT_TRUE(counter->architectureInfo->isComplete);

    UserData::Instance()->coin = 120;
    StartBuild(counter);
    // 120 - 50 = 70.
    EXPECT_EQ(UserData::Instance()->coin, 70);
    EXPECT_FALSE(counter->architectureInfo->isComplete);
    // Gives the build some progress, so that a restart by the second event would show as a drop.
    Frames(10);
    const float progress = counter->architectureInfo->progressRate;
    EXPECT_GT(progress, 0);
    // Raised again for the building counter: nothing is paid, nothing restarts.
    StartBuild(counter);
    EXPECT_EQ(UserData::Instance()->coin, 70);
    EXPECT_GE(counter->architectureInfo->progressRate, progress);

    BaseArchitecture* steel = Manager()->GetArchitectureData(ArchitectureType::RolledSteelProduct, 8);
    ASSERT_NE(steel, nullptr);
    StartBuild(steel);
    EXPECT_EQ(Notice(), "有建筑建造中");
    EXPECT_TRUE(steel->architectureInfo->isComplete);

    // Longer than what is left of the counter's build time, so it ends without SpeedUp.
    Run(6);
    EXPECT_TRUE(counter->architectureInfo->isTimeEnd);
    // The elapsed time does not free the building slot; the counter is still the one in progress
    // until its completion is tapped.
    EXPECT_EQ(Manager()->CheckBuildChangeArchitecture(), counter);
    // An instantiated template may carry the "(Clone)" suffix or not, so both names are accepted.
    engine::Transform* button = Under(counter, "CompleteBtn(Clone)");
    if (!button) button = Under(counter, "CompleteBtn");
    ASSERT_NE(button, nullptr);
    button->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();
    // The level rises only when the completion pop is over, about half a second after the press.
    Run(0.6);
    EXPECT_EQ(counter->architectureInfo->level, 1);
    EXPECT_TRUE(counter->architectureInfo->isComplete);
    EXPECT_TRUE(counter->architectureInfo->isTimeEnd);
    EXPECT_EQ(Manager()->CheckBuildChangeArchitecture(), nullptr);
    // These figures come into force with level 1, not when the build is paid or its time ends.
    EXPECT_EQ(UserData::Instance()->deskMaxCustomerNum, 1);
    EXPECT_FLOAT_EQ(UserData::Instance()->orderDispatchTime, 30);
}

TEST_F(ArchitectureTest, TimeAwayFinishesABuildOnTheFirstFrameAndAClockGoneBackCreditsNothing) {
    auto counter = Saved(ArchitectureType::Counter, 21, DistrictType::LiveDistrict, 0);
    // Together with level 0 this describes a first build that was under way when the game was
    // left, one fifth done.
    counter->isComplete = false;
    counter->progressRate = 0.2f;
    auto steel = Saved(ArchitectureType::RolledSteelProduct, 8, DistrictType::TechnologyDistrict, 1);
    steel->isComplete = false;
    steel->progressRate = 0.5f;
    Away(3600);
    Manager()->Init();
    // Init credits the hour; the entry is marked as ended and given its button once a frame has
    // run.
    Frame();
    EXPECT_TRUE(counter->isTimeEnd);
    BaseArchitecture* a = Manager()->GetArchitectureData(ArchitectureType::Counter, 21);
    EXPECT_TRUE(Under(a, "CompleteBtn") || Under(a, "CompleteBtn(Clone)"));

    // A clock earlier than the stored exit: the steel works' upgrade keeps its progress.
    steel->isTimeEnd = false;
    // The hour away has moved this entry too, so it is put back to half way for the second part.
    steel->progressRate = 0.5f;
    // Takes the counter out of the running, leaving the steel works as the only upgrade to credit.
    counter->isComplete = true;
    // A negative value puts the stored exit 600 s after the current clock. Credited as it stands,
    // it would take 600 / 120 = 5 whole upgrades off the progress.
    Away(-600);
    Reload();
    Frame();
    // The tolerance leaves room for the frame that has passed since the reload.
    EXPECT_NEAR(steel->progressRate, 0.5f, 0.01f);
}

TEST_F(ArchitectureTest, ATripToALevelCreditsTheTimeAwayOnce) {
    auto steel = Saved(ArchitectureType::RolledSteelProduct, 8, DistrictType::TechnologyDistrict, 1);
    steel->isComplete = false;
    Away(30);
    Manager()->Init();
    const float before = steel->progressRate;
    // This upgrade lasts 120 s, so 30 s away make a quarter of it.
    EXPECT_NEAR(before, 30.0f / 120, 0.01f);
    LevelManager* levels = LevelManager::Instance();
    levels->ClearGameScene();
    Frame();
    EXPECT_TRUE(levels->IsInLevelScene);
    // Leaving for a level unbinds the buildings, while the entry in the data list lives on and is
    // read again below.
    EXPECT_EQ(Manager()->GetArchitectureData(ArchitectureType::RolledSteelProduct, 8), nullptr);
    levels->OnGameSceneLoaded();
    EXPECT_FALSE(levels->IsInLevelScene);
    EXPECT_NE(Manager()->GetArchitectureData(ArchitectureType::RolledSteelProduct, 8), nullptr);
    // Crediting the same 30 s again on return would give 0.5 instead of 0.25.
    EXPECT_NEAR(steel->progressRate, before, 0.01f);
}

TEST_F(ArchitectureTest, TheProductionHeaderCountsToMaxAndTimeAwayIsCappedByCapacity) {
    UserData* user = UserData::Instance();
    user->steelAccommodate = 100;
    // With a capacity of 100 this leaves room for 5 units, the number at which the header switches
    // to MAX.
    user->steel = 95;
    auto steel = Saved(ArchitectureType::RolledSteelProduct, 8, DistrictType::TechnologyDistrict, 1);
    Manager()->Init();
    auto* works = dynamic_cast<SteelProductArchitecture*>(Manager()->GetArchitectureData(ArchitectureType::RolledSteelProduct, 8));
    ASSERT_NE(works, nullptr);
    Frame();
    ProductHeader* header = works->productHeader.get();
    ASSERT_NE(header, nullptr);
    // Three waiting units still fit and are shown as a number; five fill the store, which brings
    // up MAX and the red dot.
    const std::pair<int32_t, std::string> table[] = {{3, "3"}, {5, "MAX"}};
    for (const auto& [waiting, shown] : table) {
        steel->machineProgressCount = waiting;
        Frame();
        EXPECT_EQ(header->countText.get()->text(), shown) << waiting;
        EXPECT_EQ(header->redDot.get()->activeSelf(), shown == "MAX") << waiting;
    }

    // An hour away at 1 unit per 6 s, 2 waiting, 95 held: capped at 100 - 95.
    steel->machineProgressCount = 2;
    Away(3600);
    Reload();
    // Without the cap it would be 2 + 3600 / 6 = 602.
    EXPECT_EQ(steel->machineProgressCount, 5);
}

TEST_F(ArchitectureTest, TheFirstBuildAddsTheWholeCapacityAndAnUpgradeTheDifference) {
    UserData* user = UserData::Instance();
    // A starting value other than zero shows that capacity is added to and not overwritten, which
    // would give 100 instead of 105.
    user->steelAccommodate = 5;
    user->technologyLevel = 2;
    user->coin = 10000;
    Manager()->Init();
    BaseArchitecture* works = Manager()->GetArchitectureData(ArchitectureType::RolledSteelProduct, 8);
    ASSERT_EQ(works->architectureInfo->level, 0);
    // Level 1 holds 100 and level 2 holds 200. The upgrade therefore adds 200 - 100 = 100 for a
    // total of 205; adding the full figure again would give 305.
    const std::pair<int32_t, int32_t> table[] = {{1, 5 + 100}, {2, 5 + 200}};
    for (const auto& [level, capacity] : table) {
        StartBuild(works);
        // Ends the build time at once, and the frames that follow let the building notice it.
        works->SpeedUp();
        Frames(3);
        ASSERT_TRUE(works->architectureInfo->isTimeEnd) << level;
        works->OnCompleteBtn();
        Run(0.6);
        EXPECT_EQ(works->architectureInfo->level, level);
        EXPECT_EQ(user->steelAccommodate, capacity) << level;
    }
}

TEST_F(ArchitectureTest, TheBuildDialogSortsItsGridsAndStartsTheChosenType) {
    UserData::Instance()->technologyLevel = 2;
    // Enough for one counter at 50 coins, with 10 left to check at the end.
    UserData::Instance()->coin = 60;
    Manager()->Init();
    // The type passed along is the one the dialog has selected when it opens.
    ui->ShowLayer<ArchitectureBuildLayer>(ArchitectureType::Counter);
    Run(1.1);
    auto* dlg = ui->GetLayer<ArchitectureBuildLayer>();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->grids.size(), 15u);
    // Stable by sort kind: buildable, waiting for a level, nothing left.
    int32_t last = 0;
    for (const auto& g : dlg->grids) {
        EXPECT_GE(g.get()->sortType, last);
        last = g.get()->sortType;
    }
    engine::Transform* content = dlg->content.get();
    // Each row holds the grid's name, built over possible buildings, and the text on the mask. An
    // empty mask text is not looked up.
    const std::tuple<std::string, std::string, std::string> grids[] = {
        {"Technology", "1/1", "已建完"}, {"Counter", "0/1", ""}, {"Turret", "0/3", "科技等级5级解锁"}};
    for (const auto& [type, count, mask] : grids) {
        EXPECT_EQ(TextAt(content, type + "/CountText"), count) << type;
        if (!mask.empty()) {
            EXPECT_EQ(TextAt(content, type + "/BlackMask/UnLockLevelText"), mask) << type;
        }
    }
    EXPECT_EQ(dlg->architectureType, ArchitectureType::Counter);
    EXPECT_EQ(TextAt(dlg->transform(), "Bottom/LevelUpBt/Text"), "建造");
    EXPECT_EQ(TextAt(dlg->transform(), "IconBg/ProductText/CurText"), "2");
    // A kind with no figures shows its own description; its lines are hidden.
    dlg->CutArchitecture(ArchitectureType::ProductionUnits);
    // Only the bare heading would mean that the kind has no description.
    EXPECT_NE(TextAt(dlg->transform(), "IconBg/DecText"), "建筑说明：");
    EXPECT_FALSE(dlg->transform()->Find("IconBg/ProductText")->gameObject()->activeSelf());
    // The button builds the selected kind, so the counter is chosen again before the press.
    dlg->CutArchitecture(ArchitectureType::Counter);

    Press(dlg->transform(), "Bottom/LevelUpBt");
    Frames(3);
    EXPECT_FALSE(Manager()->GetArchitectureData(ArchitectureType::Counter, 21)->architectureInfo->isComplete);
    EXPECT_EQ(UserData::Instance()->coin, 10);
    EXPECT_FALSE(UIManager::IsShowLayer(dlg));
}

TEST_F(ArchitectureTest, TheUpgradeButtonNeedsTheLevelAndTheWholeNextCost) {
    Saved(ArchitectureType::Counter, 21, DistrictType::LiveDistrict, 1);
    Manager()->Init();
    // The cast gives access to the counter's table rows, which the base class pointer does not
    // offer here.
    auto* counter = dynamic_cast<CounterArchitecture*>(Manager()->GetArchitectureData(ArchitectureType::Counter, 21));
    ASSERT_NE(counter, nullptr);
    // A copy on purpose: the row's own cost list is replaced in the loop and restored from this.
    const auto next = counter->rows.nextData->expendGoods;
    const GoodsInfo steel{static_cast<int32_t>(ResEnum::Steel), 0, 100};
    struct Case {
        int32_t technology, coin, steel;
        std::vector<GoodsInfo> cost;
        std::string caption;
        bool enabled;
    };
    // Too low a technology level changes the caption and disables the button however many coins
    // there are. Once the level is met the caption stays the same and only the button reflects the
    // cost, with the exact amount being enough.
    const Case cases[] = {
        {1, 5000, 0, next, "科技2级解锁", false},
        {2, next[0].count, 0, next, "升级", true},
        {2, next[0].count - 1, 0, next, "升级", false},
        // Coins that would pay the count of a steel cost do not pay it.
        {2, 5000, 0, {steel}, "升级", false},
        {2, 0, 100, {steel}, "升级", true},
    };
    ui->ShowLayer<ArchitectureUpLevelDlg>(engine::Ref<BaseArchitecture>(counter));
    // The layer opens over several frames, so its contents are read only once it is shown.
    ASSERT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<ArchitectureUpLevelDlg>()); }));
    auto* dlg = ui->GetLayer<ArchitectureUpLevelDlg>();
    ASSERT_EQ(dlg->architecture.get(), counter);
    for (const auto& c : cases) {
        UserData::Instance()->technologyLevel = c.technology;
        UserData::Instance()->coin = c.coin;
        UserData::Instance()->steel = c.steel;
        counter->rows.nextData->expendGoods = c.cost;
        // Values are written straight into the fields, so the dialog is told to read them again.
        dlg->OnRefreshData();
        EXPECT_EQ(TextAt(dlg->transform(), "Bg/Bottom/UpBtn/Text"), c.caption) << c.coin;
        EXPECT_EQ(dlg->upBtn.get()->interactable(), c.enabled) << c.coin << " " << c.steel;
    }
    // nextData points at the row itself, so the changed cost would otherwise remain after the
    // test.
    counter->rows.nextData->expendGoods = next;
}

TEST_F(ArchitectureTest, ClosingThePreviewAtLevelFiveShowsTheConverterButtonEachTime) {
    auto* preview = PlaceDlg<TechnologyUpperPreviewDlg>(ui, LayerEnum::NormalLayer, "TechnologyUpperPreviewDlg");
    Frame();
    int32_t shown = 0;
    EventManager::Instance()->AddEvent("ConvertBt_Show", this, [&shown] { ++shown; });
    // The second number is the running total of events. Level 4 raises none, and closing twice at
    // level 5 raises two, so the event is not limited to the first time.
    const std::pair<int32_t, int32_t> table[] = {{4, 0}, {5, 1}, {5, 2}};
    for (const auto& [level, total] : table) {
        UserData::Instance()->technologyLevel = level;
        preview->OnCloseBtClick();
        Frame();
        EXPECT_EQ(shown, total) << level;
    }
    EXPECT_TRUE(GuideManager::Instance()->canStartMaterialCollectionGuide);
}

TEST_F(ArchitectureTest, TheFactoryMapsEveryKindAndRefusesOthers) {
    engine::GameObject* go = engine::GameObject::Create("k");
    // None is a known kind without a class: it gives null, while a value outside the mapping
    // throws.
    EXPECT_EQ(AddArchitectureOfType(ArchitectureType::None, go), nullptr);
    EXPECT_NE(dynamic_cast<CounterArchitecture*>(AddArchitectureOfType(ArchitectureType::Counter, go)), nullptr);
    EXPECT_THROW(AddArchitectureOfType(static_cast<ArchitectureType>(42), go), std::out_of_range);
}

}  // namespace
