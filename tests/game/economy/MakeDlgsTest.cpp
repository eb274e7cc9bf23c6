/*
 * Checks the making dialog, its entries and the bar that opens it, from pure index arithmetic to
 * presses on the real prefabs. A test prepares papers, chips, seats or levels in the shared data,
 * opens the dialog, selects a tab and then reads the entries that are shown. Presses go through
 * the entry's buttons into the managers, and the results are checked in the node tree as well as
 * in the data.
 */
#include "GoodsDlgsFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/economy/MakeBarLayer.h"
#include "game/economy/MakeLayer.h"
#include "game/economy/PaperDlgs.h"

using namespace game;
using economy_test::GoodsDlgsFixture;

namespace {

class MakeDlgsTest : public GoodsDlgsFixture {
protected:
    // The shown entries' goods ids, in list order.
    static std::vector<int32_t> ShownIds(MakeLayer* dlg) {
        std::vector<int32_t> ids;
        // An entry without a good is listed as 0, so it shows up in the comparison instead of
        // being skipped.
        for (MakeLayerItem* item : dlg->ShownItems()) ids.push_back(item->Config ? item->Config->id : 0);
        return ids;
    }
    // Finds an entry among those shown at the moment, so the right tab must be selected first.
    // Null means that the good is not listed.
    static MakeLayerItem* Entry(MakeLayer* dlg, int32_t id) {
        for (MakeLayerItem* item : dlg->ShownItems())
            if (item->Config && item->Config->id == id) return item;
        return nullptr;
    }
    // Kind 0 is the recent tab and the higher ones are goods kinds. Switching the toggle on is
    // what makes the dialog refill its list.
    static void Tab(MakeLayer* dlg, int32_t kind) { dlg->typeTogArr[static_cast<size_t>(kind)]->SetIsOn(true); }
};

}  // namespace

TEST_F(MakeDlgsTest, SubKindTabsAndTheScrollRowFollowTheirTables) {
    // For kinds 1 to 4 the last digit, from 1 to 3, is the tab. Other values, such as 104 or 501,
    // fall back to tab 0, which lists everything of the kind.
    for (auto [smallType, tab] : {std::pair{101, 1}, {103, 3}, {202, 2}, {303, 3}, {401, 1}, {403, 3}, {104, 0}, {0, 0}, {501, 0}})
        EXPECT_EQ(MakeLayer::ConvertSmallTypeToTogIdx(smallType), tab) << smallType;
    // Three entries make a row, and the cases follow 1 - (p / 3) / (count / 3) with whole-number
    // divisions. For 9 entries and index 8 that is 1 - 2/3; for 7 and 3 it is 1 - 1/2; for 7 and 6
    // it is 1 - 2/2 = 0, the bottom.
    struct Case {
        int32_t count, p;
        float position;
    } cases[] = {
        // Less than one full row: the top, where the division would fail.
        {0, 0, 1}, {1, 0, 1}, {2, 1, 1},
        {3, 2, 1}, {6, 0, 1}, {6, 3, 0.5f}, {9, 8, 1 - 2.0f / 3}, {7, 3, 0.5f}, {7, 6, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MakeLayer::ScrollPosition(c.count, c.p), c.position) << c.count << "," << c.p;
}

TEST_F(MakeDlgsTest, TheRecentTabListsTheLatestFirstAndKindTabsByLevel) {
    auto* dlg = Open<MakeLayer>();
    EXPECT_EQ(dlg->typeTogIndex, 0);
    EXPECT_TRUE(ShownIds(dlg).empty());
    for (int32_t k = 1; k <= 4; ++k) EXPECT_FALSE(Shown(dlg->transform(), "box/TogGroup2/Tog" + std::to_string(k))) << k;

    Tab(dlg, 1);
    // Both goods are of kind 1, and 1100 needs level 0 while 1101 needs level 1, so 1100 comes
    // first.
    EXPECT_EQ(ShownIds(dlg), (std::vector<int32_t>{1100, 1101}));
    EXPECT_EQ(TextAt(dlg->transform(), "box/TogGroup2/Tog1/Text"), "全部");
    EXPECT_EQ(TextAt(dlg->transform(), "box/TogGroup2/Tog2/Text"), "近战武器");
    // Sub-kind tab 2 of kind 1 holds none of the table's goods; the choice stays across kinds.
    dlg->smallTogArr[2]->SetIsOn(true);
    EXPECT_TRUE(ShownIds(dlg).empty());
    Tab(dlg, 2);
    // 1102 is of kind 2, but its small type 201 does not belong to sub-kind tab 2, which is still
    // selected. Going back to tab 0 below brings it into view.
    EXPECT_TRUE(ShownIds(dlg).empty());
    EXPECT_EQ(TextAt(dlg->transform(), "box/TogGroup2/Tog3/Text"), "轻甲");
    dlg->smallTogArr[0]->SetIsOn(true);
    EXPECT_EQ(ShownIds(dlg), (std::vector<int32_t>{1102}));

    // New makings stand at the end of this list, so the tab has to show it reversed.
    Data()->recentlyMakeGoodsIdList = {1102, 1100};
    Tab(dlg, 0);
    EXPECT_EQ(ShownIds(dlg), (std::vector<int32_t>{1100, 1102}));
}

TEST_F(MakeDlgsTest, OpeningOnAGoodSelectsItsKindFlashesItAndStaysAtTheTop) {
    Open<MakeLayer>();
    auto* dlg = ui->GetLayer<MakeLayer>();
    // Leaves a sub-kind selected, so that index 0 after the next opening proves a reset and not
    // just the starting value.
    dlg->smallTogArr[1]->SetIsOn(true);
    ui->HideLayer<MakeLayer>();
    Run(1);
    Open<MakeLayer>(1102);
    EXPECT_EQ(dlg->typeTogIndex, 2);
    EXPECT_EQ(dlg->smallTogIndex, 0);
    EXPECT_TRUE(dlg->typeTogArr[2]->isOn());
    ASSERT_EQ(ShownIds(dlg), (std::vector<int32_t>{1102}));
    EXPECT_TRUE(Shown(Entry(dlg, 1102)->transform(), "WhiteBg"));
    auto* scroll = dlg->transform()->Find("box/list")->gameObject()->GetComponent<engine::ScrollRect>();
    // One entry is less than a full row, so the position has to be 1, the top.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // The white flash is over within a second and must not stay on the entry.
    Run(1);
    EXPECT_FALSE(Shown(Entry(dlg, 1102)->transform(), "WhiteBg"));
}

TEST_F(MakeDlgsTest, MakesCountOnTheEntryUntilASeatIsMissingAndTheDialogCloses) {
    // An unlocked paper with no stars, so the entry offers making and not unlocking.
    Paper(1100, 0);
    // Two seats let two presses through, and the third finds none free.
    UserData::Instance()->productionLocation = 2;
    auto* dlg = Open<MakeLayer>();
    Tab(dlg, 1);
    MakeLayerItem* item = Entry(dlg, 1100);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Shown(item->transform(), "MakeBt"));
    EXPECT_FALSE(Shown(item->transform(), "UnlockBt"));
    EXPECT_EQ(TextAt(item->transform(), "ResContent/Item/Text"), "4");
    Press(item->transform(), "MakeBt");
    EXPECT_EQ(Notice(), "你已开始制作甲");
    EXPECT_EQ(TextAt(item->transform(), "MakeNumText"), "x1");
    Press(item->transform(), "MakeBt");
    EXPECT_EQ(TextAt(item->transform(), "MakeNumText"), "x2");
    Press(item->transform(), "MakeBt");
    Frames(3);
    EXPECT_EQ(Notice(), "制造栏位不足，请升级制作台!");
    EXPECT_FALSE(ui->IsShowLayer<MakeLayer>());
    // The refused press must not leave a third record behind.
    EXPECT_EQ(Data()->makingGoodsList.size(), 2u);
    // Filling the list again starts the count afresh.
    Run(1);
    Open<MakeLayer>();
    Tab(dlg, 1);
    EXPECT_FALSE(Shown(Entry(dlg, 1100)->transform(), "MakeNumText"));
}

TEST_F(MakeDlgsTest, LockedEntriesNameTheirLevelAndAnUnlockPutsTheRedPointOut) {
    UserData::Instance()->productionUnitsLevel = 0;
    // Exactly the unlock price of 1100, the first number in its price list, so the purchase leaves
    // 0.
    Data()->paperChip = 5;
    auto* dlg = Open<MakeLayer>();
    // 1100 (kind 1, level 0) can be unlocked; 1101 waits for level 1; 1102 (kind 2) for level 2.
    EXPECT_TRUE(Shown(dlg->transform(), "box/togGroup1/togType1/RedPoint"));
    EXPECT_FALSE(Shown(dlg->transform(), "box/togGroup1/togType2/RedPoint"));
    EXPECT_FALSE(Shown(dlg->transform(), "box/togGroup1/togType0/RedPoint"));
    Tab(dlg, 1);
    MakeLayerItem* locked = Entry(dlg, 1101);
    EXPECT_FALSE(Shown(locked->transform(), "UnlockBt"));
    EXPECT_EQ(TextAt(locked->transform(), "PaperClip/InfoText"), "研究台1级解锁");
    MakeLayerItem* item = Entry(dlg, 1100);
    EXPECT_EQ(TextAt(item->transform(), "PaperClip/Text"), "5");
    auto* price = item->transform()->Find("PaperClip/Text")->gameObject()->GetComponent<engine::Text>();
    // Full green in the colour means that the price is not shown in red. The same text is checked
    // again further down, when the chips are gone.
    EXPECT_EQ(price->color().g, 1.0f);
    raised.clear();
    Press(item->transform(), "UnlockBt");
    EXPECT_TRUE(Data()->IsPaperUnlock(1100));
    EXPECT_EQ(Data()->paperChip, 0);
    EXPECT_TRUE(Shown(item->transform(), "MakeBt"));
    EXPECT_FALSE(Shown(item->transform(), "PaperClip"));
    // 1100 was the one good of this kind that could be unlocked, since 1101 still waits for its
    // level, so the tab's red point has to go out.
    EXPECT_FALSE(Shown(dlg->transform(), "box/togGroup1/togType1/RedPoint"));
    EXPECT_NE(std::find(raised.begin(), raised.end(), "EventMainOtherTaskCount"), raised.end());
    // The dialog for the new paper needs a few frames before it counts as shown.
    Frames(5);
    EXPECT_TRUE(ui->IsShowLayer<GetPaperLayer>());
    // Short of chips the price is red and the unlock is refused.
    Data()->ClearPaperInfo(1100);
    // Refills the same entry in place, so the price text fetched earlier is still the one on
    // screen. The chips are at 0 after the first unlock.
    Entry(dlg, 1100)->Show(Row(1100));
    EXPECT_EQ(price->color().r, 1.0f);
    EXPECT_EQ(price->color().g, 0.0f);
    Press(Entry(dlg, 1100)->transform(), "UnlockBt");
    EXPECT_FALSE(Data()->IsPaperUnlock(1100));
}

TEST_F(MakeDlgsTest, TheBarSitsByItsHostAndRefusesToOpenTheDialogUnderTheOrders) {
    auto* bar = Open<MakeBarLayer>(MakeBarBgEnum::OrderLayer);
    // Find returns a plain transform, and the anchored position exists just on the rect kind.
    auto* root = dynamic_cast<engine::RectTransform*>(bar->transform()->Find("Root"));
    EXPECT_EQ(root->anchoredPosition(), glm::vec2(0, 130));
    Press(bar->transform(), "Root/MakeBt/Button");
    EXPECT_EQ(Notice(), "请退出到主界面再点击此按钮");
    EXPECT_FALSE(ui->IsShowLayer<MakeLayer>());
    // Called directly, so the bar changes host while it stays open.
    bar->OnShow(MakeBarBgEnum::MainLayer);
    EXPECT_EQ(root->anchoredPosition(), glm::vec2(0, 236));
    // The old message has to be gone first. An empty notice after the second press then means that
    // the press was not refused.
    ui->HideLayer<NoticeDlg>();
    Frames(2);
    Press(bar->transform(), "Root/MakeBt/Button");
    Frames(2);
    EXPECT_EQ(Notice(), "");
}

TEST_F(MakeDlgsTest, AStarBoughtElsewhereReachesTheShownEntry) {
    // Five chips cover the first star of 1101, which costs 1.
    Paper(1101, 0);
    Data()->paperChip = 5;
    auto* dlg = Open<MakeLayer>();
    Tab(dlg, 1);
    engine::Transform* entry = Entry(dlg, 1101)->transform();
    EXPECT_FALSE(Shown(entry, "starBox/Star0"));
    // The star is bought through the manager, not the dialog, and no frame passes before the
    // checks, so the open entry has to update within this call.
    ASSERT_TRUE(Make()->PaperStarUp(1101));
    EXPECT_TRUE(Shown(entry, "starBox/Star0"));
    EXPECT_FALSE(Shown(entry, "starBox/Star1"));
}
