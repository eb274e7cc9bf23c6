// The collector kind and its material pile, the material converter and the
// mineral conversion dialog.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/core/UserData.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/CollectoToolMgr.h"
#include "game/exhibition/ConversionDeviceDig.h"
#include "game/exhibition/ConvertBtShow.h"
#include "game/exhibition/ExhibitionDiamond.h"
#include "game/exhibition/ExhibitionRecords.h"
#include "game/exhibition/MaterialConverterDlg.h"
#include "tests/game/exhibition/HallFixture.h"

using namespace game;

namespace collector_test {

// Builds a station with one collector, the source of the converter material. The fixtures derived
// from it add the two dialogs that spend what is collected. Tests write to the shared user data
// and to the loaded rows directly to get round numbers.
class CollectorTest : public exhibition_test::HallTest {
protected:
    std::vector<std::pair<std::string, std::string>> ShippedDialogs() const override {
        return {{"MaterialConverterDlg", Shipped("materialconverterdlg_prefab", "MaterialConverterDlg")},
                {"ConversionDeviceDig", Shipped("conversiondevicedig_prefab", "ConversionDeviceDig")}};
    }
    void SetUp() override {
        HallTest::SetUp();
        CopyMaterialPile();
        CopyShipped({"Prefabs/UI/Architecture/MaterialGridItem.prefab.json",
                     "Prefabs/UI/Warehouse/ConversionDeviceItem.prefab.json"});
    }
    // The collector at `level`, the hall closed, the scene set up.
    MetalDivertorArchitecture* Collector(int32_t level) {
        // The record is saved before the station is built from it, and the tool manager starts
        // after that, when it can find the collector and make its pile. The result is null if
        // building 20 is not a collector.
        ArchitectureTest::Saved(ArchitectureType::MetalDivertor, 20, DistrictType::LiveDistrict, level);
        Station(0, 0, 0);
        CollectoToolMgr::Instance()->Init();
        Frames(2);
        return dynamic_cast<MetalDivertorArchitecture*>(Manager()->GetArchitectureData(ArchitectureType::MetalDivertor, 20));
    }
    // Null as long as no pile exists, as with a collector at level 0.
    static ExhibitionDiamond* Pile() { return CollectoToolMgr::Instance()->mExhibitionDiamond.get(); }
};

TEST_F(CollectorTest, TheRatePerMinuteRoundsHalvesToEvenAndAShortStepCountsAsOneSecond) {
    MetalDivertorArchitecture* c = Collector(1);
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->curProduction, 10);
    struct Case {
        int32_t count;
        float time;
        float perMinute;
    };
    // The rate is count x 60 / time, kept to one decimal: 60 / 7 = 8.571 gives 8.6, and 60 / 16 =
    // 3.75 lies halfway and goes to the even 3.8. Times of 0.5 and 0 count as one second, giving
    // 60 and 120, which also avoids a division by zero.
    for (const Case k : {Case{1, 7, 8.6f}, Case{1, 16, 3.8f}, Case{3, 5, 36}, Case{1, 0.5f, 60}, Case{2, 0, 120}}) {
        // The loaded row is changed in place, so DataInit has to run again before the rate
        // follows.
        c->rows.curData->productionCount = k.count;
        c->rows.curData->productionTime = k.time;
        c->DataInit();
        EXPECT_FLOAT_EQ(c->curProduction, k.perMinute) << k.count << " per " << k.time;
    }
    // The last level is its own next.
    c->architectureInfo->level = 10;
    c->UpdateUserData();
    EXPECT_TRUE(c->architectureInfo->iSMax);
    EXPECT_FLOAT_EQ(c->nextProduction, c->curProduction);
}

TEST_F(CollectorTest, ThePileAddsTheCountPastEachWholeStep) {
    MetalDivertorArchitecture* c = Collector(1);
    ExhibitionDiamond* pile = Pile();
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->partPos->gameObject()->name(), "UiPoint");
    struct Case {
        float time;
        int32_t count;
        double run;
        float added;
    };
    // 12.7 s counts as 12; under a second as one second.
    for (const Case k : {Case{12.7f, 2, 37, 6}, Case{0.5f, 1, 5, 4}, Case{6, 1, 600, 99}}) {
        c->rows.curData->productionTime = k.time;
        c->rows.curData->productionCount = k.count;
        // Both are reset, since time left over from the previous case would bring the first unit
        // forward.
        pile->curCoin = 0;
        pile->interval = 0;
        // A tick of 0.25 s is exact in binary, so long runs add up without drift.
        Run(k.run, 0.25f);
        EXPECT_FLOAT_EQ(pile->curCoin, k.added) << k.time;
    }
}

TEST_F(CollectorTest, ThePileHidesWhileTheCollectorBuildsAndKeepsFilling) {
    MetalDivertorArchitecture* c = Collector(1);
    // The collection manager is pointed at this collector, so that the pile can follow its build
    // state.
    CollectionMgr::Instance()->mBaseArchitecture = engine::Ref<BaseArchitecture>(c);
    ExhibitionDiamond* pile = Pile();
    ASSERT_NE(pile, nullptr);
    c->architectureInfo->isComplete = false;
    Frame();
    EXPECT_FALSE(pile->isVisible);
    pile->curCoin = 0;
    pile->interval = 0;
    // Level 1 adds one unit per 6 s, so 6.5 s pass exactly one step. Being hidden must not stop
    // the counting.
    Run(6.5, 0.25f);
    EXPECT_FLOAT_EQ(pile->curCoin, 1);
    // The completion shows it again.
    c->architectureInfo->isComplete = true;
    c->architectureInfo->level = 2;
    c->UpdateUserData();
    c->ClickCompleteBtnAfter();
    // No frame has run since the completion, so the pile is shown by that call itself.
    EXPECT_TRUE(pile->isVisible);
}

TEST_F(CollectorTest, ATapFliesTheWholeUnitsAndKeepsTheFraction) {
    Collector(1);
    ExhibitionDiamond* pile = Pile();
    ASSERT_NE(pile, nullptr);
    pile->curCoin = 0;
    // With an empty pile the tap must change nothing.
    pile->OnClick();
    EXPECT_EQ(UserData::Instance()->converterMaterial, 0);
    pile->curCoin = 7.5f;
    pile->OnClick();
    // Only the whole part of 7.5 is credited. The half stays in the pile and counts towards the
    // next unit.
    EXPECT_EQ(UserData::Instance()->converterMaterial, 7);
    EXPECT_FLOAT_EQ(pile->curCoin, 0.5f);
    // The units go to the converter material and not to the spar.
    EXPECT_EQ(UserData::Instance()->spar, 0);
}

TEST_F(CollectorTest, TheFirstLevelMakesThePileAndMakesTheMaterialKnown) {
    MetalDivertorArchitecture* c = Collector(0);
    ASSERT_EQ(Pile(), nullptr);
    // Follows the order of a finished build: new level, new model, data reloaded, then the
    // completion. The log is cleared just before that last step, so the line counted below belongs
    // to it.
    c->architectureInfo->level = 1;
    c->CutArchitecture(1);
    c->UpdateUserData();
    engine::Log::ClearLines();
    c->ClickCompleteBtnAfter();
    EXPECT_NE(Pile(), nullptr);
    EXPECT_EQ(engine::Log::Count("解锁矿石收集器成功"), 1u);
    const auto& known = UserData::Instance()->unlockResList;
    EXPECT_NE(std::find(known.begin(), known.end(), ResEnum::ConverterMaterial), known.end());
    EXPECT_FLOAT_EQ(CollectionMgr::Instance()->collectorProduction, 10);
    // A later level only shows the same pile again.
    ExhibitionDiamond* pile = Pile();
    // Hidden by hand, so that being visible afterwards shows the completion did it. The same
    // pointer and the unchanged log count show that a later level neither makes a second pile nor
    // repeats the unlocking.
    pile->SetVisible(false);
    c->architectureInfo->level = 2;
    c->UpdateUserData();
    c->ClickCompleteBtnAfter();
    EXPECT_EQ(Pile(), pile);
    EXPECT_TRUE(pile->isVisible);
    EXPECT_EQ(engine::Log::Count("解锁矿石收集器成功"), 1u);
}

// Adds a way to open the material converter with a known stock of material.
class ConverterTest : public CollectorTest {
protected:
    MaterialConverterDlg* Show(int32_t material) {
        // The stock is set before the dialog opens, so the dialog starts from it.
        UserData::Instance()->converterMaterial = material;
        ui->ShowLayer<MaterialConverterDlg>();
        // An ASSERT cannot be used in a function that returns a value, so a failure is only noted
        // here and the callers check the pointer.
        EXPECT_TRUE(FramesUntil([this] { return ui->IsShowLayer<MaterialConverterDlg>(); }, 60));
        return ui->GetLayer<MaterialConverterDlg>();
    }
};

TEST_F(ConverterTest, TheAmountStaysBetweenOneAndTheMostThePlayerCanPayFor) {
    MaterialConverterDlg* dlg = Show(25);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->resType, ResEnum::Steel);
    ASSERT_EQ(dlg->content->childCount(), static_cast<int32_t>(dlg->materialConverterList.size()));
    // Replaces the loaded cost with 10 a unit. With 25 in stock the most is then 25 / 10 = 2, and
    // 5 are left over.
    dlg->resCount = 10;
    engine::Transform* root = dlg->transform();
    struct Step {
        const char* what;
        std::function<void()> act;
        int32_t amount;
    };
    // The steps share one dialog and run in order, each starting from the amount the one before
    // left. The unreadable text comes after a 2, so keeping the amount differs from falling back
    // to 1.
    const Step steps[] = {
        {"+", [root] { Press(root, "Bg/btnAdd"); }, 2},   {"+ at the most", [root] { Press(root, "Bg/btnAdd"); }, 2},
        {"-", [root] { Press(root, "Bg/btnReduce"); }, 1}, {"- at 1", [root] { Press(root, "Bg/btnReduce"); }, 1},
        {"999", [dlg] { dlg->OnValueChange("999"); }, 2}, {"0", [dlg] { dlg->OnValueChange("0"); }, 1},
        {"2", [dlg] { dlg->OnValueChange("2"); }, 2},     {"not a number", [dlg] { dlg->OnValueChange("x1"); }, 2},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(dlg->fieldValue, s.amount) << s.what;
        EXPECT_EQ(dlg->field->text(), std::to_string(s.amount)) << s.what;
        // The left figure is the cost, amount x 10, and the right one is what it yields. Both must
        // move with each step, including those where a limit holds the amount.
        EXPECT_EQ(TextAt(root, "Bg/ResImgBefore/Text"), std::to_string(s.amount * 10)) << s.what;
        EXPECT_EQ(TextAt(root, "Bg/ResImgAfter/Text"), std::to_string(s.amount)) << s.what;
    }
}

TEST_F(ConverterTest, AConversionSpendsTheMaterialAndCreditsPastTheCapacity) {
    MaterialConverterDlg* dlg = Show(25);
    dlg->resCount = 10;
    dlg->UpdateFieldText(2);
    UserData::Instance()->steelAccommodate = 100;
    // Steel starts at its capacity, so the 2 units credited can only show as 102 if the cap is not
    // applied here.
    UserData::Instance()->steel = 100;
    engine::Log::ClearLines();
    Press(dlg->transform(), "Bg/btnChange");
    EXPECT_EQ(UserData::Instance()->steel, 102);
    // Two units at 10 each take 20 of the 25.
    EXPECT_EQ(UserData::Instance()->converterMaterial, 5);
    EXPECT_EQ(engine::Log::Count("\"Change_Material\""), 1u);
    // The amount is not worked out again: the next press is refused.
    EXPECT_EQ(dlg->fieldValue, 2);
    // The amount still says 2, which would cost 20 with only 5 left. The check at the press
    // refuses it and takes nothing.
    Press(dlg->transform(), "Bg/btnChange");
    Frames(2);
    EXPECT_EQ(Notice(), "材料不足");
    EXPECT_EQ(UserData::Instance()->steel, 102);
    EXPECT_EQ(UserData::Instance()->converterMaterial, 5);
}

TEST_F(ConverterTest, TooLittleMaterialKeepsTheAmountAtOneAndRefuses) {
    MaterialConverterDlg* dlg = Show(5);
    dlg->resCount = 10;
    const int32_t steel = UserData::Instance()->steel;
    // The most affordable is 5 / 10 = 0, yet the amount holds at 1 and does not drop to 0. The
    // refusal is therefore left to the press below.
    dlg->OnAddBt();
    EXPECT_EQ(dlg->fieldValue, 1);
    Press(dlg->transform(), "Bg/btnChange");
    Frames(2);
    EXPECT_EQ(Notice(), "材料不足");
    EXPECT_EQ(UserData::Instance()->converterMaterial, 5);
    EXPECT_EQ(UserData::Instance()->steel, steel);
}

TEST_F(ConverterTest, TheConverterButtonShowsFromLevelFiveOrOnItsEvent) {
    for (const auto& [level, shown] : {std::pair{4, false}, {5, true}}) {
        // Set before the button exists, so the level is in place when the button first decides
        // whether to show.
        UserData::Instance()->technologyLevel = level;
        engine::GameObject* bt = engine::GameObject::Create("ConvertBt");
        bt->AddComponent<ConvertBtShow>();
        Frame();
        EXPECT_EQ(bt->activeSelf(), shown) << level;
        // At level 4 the button is inactive by now and must still hear the event, so its listening
        // cannot depend on being active.
        EventManager::Instance()->TriggerEvent(ConvertBtShow::Local_key);
        EXPECT_TRUE(bt->activeSelf()) << level;
        // Removed at once, so the event of the next pass meets only the new button.
        engine::Object::DestroyImmediate(bt);
    }
}

// The shipped minerals cost 6, 7, 8, 9, 10 and 11 each and unlock at levels 1,
// 3, 5, 6, 8 and 10.
class ConversionDeviceTest : public CollectorTest {
protected:
    ConversionDeviceDig* Show(std::map<int32_t, int32_t> stock) {
        // Replaces the whole stock, mineral id to amount. It has to happen before the dialog opens
        // and works out the most that can be converted.
        CollectionData::Instance()->mineralList = std::move(stock);
        ui->ShowLayer<ConversionDeviceDig>();
        EXPECT_TRUE(FramesUntil([this] { return ui->IsShowLayer<ConversionDeviceDig>(); }, 60));
        return ui->GetLayer<ConversionDeviceDig>();
    }
    // The player's edit of the amount field, ended.
    static void Type(ConversionDeviceDig* dlg, const char* text) {
        // The field is set silently because the handler is called by hand on the next line. A
        // notifying change could run it twice.
        dlg->InputField->SetTextWithoutNotify(text);
        dlg->OnValueChange(text);
    }
    static ConversionDeviceItem* Row(ConversionDeviceDig* dlg, int32_t i) {
        // Rows follow the order of the minerals, so row i belongs to mineral i + 1.
        return dlg->Content->GetChild(i)->gameObject()->GetComponent<ConversionDeviceItem>();
    }
};

TEST_F(ConversionDeviceTest, TheAmountStaysBetweenOneAndWhatTheStockConverts) {
    // 20 of the first mineral at 6 each: at most 3.
    ConversionDeviceDig* dlg = Show({{1, 20}});
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->goodsId, 1);
    EXPECT_EQ(dlg->goodsNum, 3);
    engine::Transform* root = dlg->transform();
    struct Step {
        const char* what;
        std::function<void()> act;
        int32_t amount;
    };
    // The steps build on each other: from 1 up to the most, 20 / 6 = 3, and back. A typed value
    // beyond either end is moved to that end, and unreadable text leaves the amount alone. The
    // field is compared as well, so a refused text must not stay visible in it.
    const Step steps[] = {
        {"shown", [] {}, 1},
        {"+", [root] { Press(root, "box/btnAdd"); }, 2},
        {"+ to the most", [root] { Press(root, "box/btnAdd"); }, 3},
        {"+ at the most", [root] { Press(root, "box/btnAdd"); }, 3},
        {"typed the most", [dlg] { Type(dlg, "3"); }, 3},
        {"typed past the most", [dlg] { Type(dlg, "999"); }, 3},
        {"typed 2", [dlg] { Type(dlg, "2"); }, 2},
        {"-", [root] { Press(root, "box/btnReduce"); }, 1},
        {"- at 1", [root] { Press(root, "box/btnReduce"); }, 1},
        {"typed 0", [dlg] { Type(dlg, "0"); }, 1},
        {"typed -5", [dlg] { Type(dlg, "-5"); }, 1},
        {"not a number", [dlg] { Type(dlg, "2x"); }, 1},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(dlg->curNum, s.amount) << s.what;
        EXPECT_EQ(dlg->InputField->text(), std::to_string(s.amount)) << s.what;
    }
    // The conversion takes nothing.
    Press(root, "box/btnChange");
    EXPECT_EQ(CollectionData::Instance()->mineralList[1], 20);
}

TEST_F(ConversionDeviceTest, EachMineralIsARowMaskedUntilItsLevel) {
    UserData::Instance()->technologyLevel = 5;
    // Opened with no stock at all: the list shows the minerals that exist, not the ones held.
    ConversionDeviceDig* dlg = Show({});
    ASSERT_NE(dlg, nullptr);
    struct Expect {
        int32_t id;
        const char* time;
        const char* tips;  // null: unlocked
    };
    // Level 5 lies exactly on the third mineral's unlock level, which already counts as unlocked.
    // The fourth needs 6 and is the first one masked.
    const Expect rows[] = {{1, "10s", nullptr}, {2, "12s", nullptr},    {3, "14s", nullptr},
                        {4, "16s", "6级解锁"}, {5, "18s", "8级解锁"}, {6, "20s", "10级解锁"}};
    // A second show reuses the rows.
    ui->HideLayer<ConversionDeviceDig>();
    Run(1.1);
    dlg = Show({});
    // Six after the second show as well; rows added anew would make twelve.
    ASSERT_EQ(dlg->Content->childCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        const Expect& r = rows[i];
        ConversionDeviceItem* item = Row(dlg, i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->goodsId, r.id);
        EXPECT_EQ(item->transform()->localScale().x, 1.0f) << r.id;
        EXPECT_EQ(TextAt(item->transform(), "labNum"), r.time) << r.id;
        // The mask is hidden by scaling it to zero, so its scale has to be read here and not its
        // active state.
        EXPECT_EQ(item->imgMask->localScale().x, r.tips ? 1.0f : 0.0f) << r.id;
        if (r.tips) {
            EXPECT_EQ(TextAt(item->transform(), "imgMask/labTips"), r.tips) << r.id;
        }
        EXPECT_EQ(item->imgIcon->sprite(), "UIImg/Mineral/jingshi" + std::to_string(r.id));
    }
}

TEST_F(ConversionDeviceTest, ATappedRowBecomesTheShownMineral) {
    UserData::Instance()->technologyLevel = 10;
    // 17 of the third mineral at 8 each: at most 2; none of the second.
    ConversionDeviceDig* dlg = Show({{1, 60}, {3, 17}});
    ASSERT_NE(dlg, nullptr);
    engine::Transform* root = dlg->transform();
    struct Case {
        int32_t row;
        const char* price;
        int32_t most;
        int32_t amount;
    };
    // The most is stock over price, rounded down: 17 / 8 = 2, 0 / 7 = 0 and 60 / 6 = 10. The
    // amount restarts at 1, or at 0 when nothing can be converted.
    for (const Case c : {Case{2, "8", 2, 1}, Case{1, "7", 0, 0}, Case{0, "6", 10, 1}}) {
        // Moves the amount off its starting value where there is room, so the tap has something to
        // reset.
        dlg->OnAdd();
        Press(Row(dlg, c.row)->transform(), "btnBg");
        EXPECT_EQ(dlg->goodsId, c.row + 1);
        EXPECT_EQ(dlg->imgIcon1->sprite(), "UIImg/Mineral/jingshi" + std::to_string(c.row + 1));
        EXPECT_EQ(TextAt(root, "box/labNum1"), c.price) << c.row;
        EXPECT_EQ(TextAt(root, "box/labNum2"), "1") << c.row;
        EXPECT_EQ(dlg->goodsNum, c.most) << c.row;
        EXPECT_EQ(dlg->curNum, c.amount) << c.row;
        EXPECT_EQ(dlg->InputField->text(), std::to_string(c.amount)) << c.row;
    }
    // Nothing to convert: + stays at 0.
    Press(Row(dlg, 1)->transform(), "btnBg");
    dlg->OnAdd();
    EXPECT_EQ(dlg->curNum, 0);
}

}  // namespace collector_test
