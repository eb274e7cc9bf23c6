/*
 * Checks what the blueprint screens display and what their buttons do. One test fills bonus rows
 * directly, one buys stars in the details dialog until none is left, and one waits for the button
 * of the unlocked-blueprint layer. Results are read from child nodes by path, so renaming a node
 * or changing a text breaks these tests. The star and the chips live in shared data and are set
 * before a dialog opens, because the dialog reads them when shown.
 */
#include "GoodsDlgsFixture.h"

#include "game/economy/GoodsDlgParts.h"
#include "game/economy/PaperDlgs.h"

using namespace game;
using economy_test::GoodsDlgsFixture;

namespace {

class PaperDlgsTest : public GoodsDlgsFixture {};

}  // namespace

// The first field of a bonus selects the icon, the sign and the format of its count: 0.25 of kind
// 1 reads "-25%", while 5 of kind 2 reads "-5". Kinds 3 and 4 show the good's own icon.
TEST_F(PaperDlgsTest, EachBonusRowReadsItsKindAndOnlyTheLastHasNoArrow) {
    GoodsConfigData row;
    row.icon = "UIImg/Goods/jingshen9";
    row.incomeInfos = {{0, 0, 0.5f}, {1, 0, 0.25f}, {2, 2, 5}, {3, 0, 0.05f}, {4, 0, 1}};
    row.paperChipArr = {0, 10, 20, 30, 40, 50};
    struct Case {
        const char* icon;
        const char* num;
        const char* tip;
        bool arrow;
    } cases[] = {
        {"UIImg/Res/tu_xingjibi", "X0.5", "价值提升", true},
        {"UIImg/Res/tu_shijian", "-25%", "时间缩短", true},
        {"UIImg/Res/tu_gangcai", "-5", "花费资源", true},
        {"UIImg/Goods/jingshen9", "+5%", "双重概率", true},
        // Count 1 selects quality row 1, yet reads as a percentage.
        {"UIImg/Goods/jingshen9", "+100%", "稀有几率", false},
    };
    engine::Transform* list = Node(ui->rootList[0].get(), "List")->transform();
    for (int32_t k = 0; k < 5; ++k) {
        engine::Transform* r = Node(list, "Row" + std::to_string(k))->transform();
        // The row is assembled by hand with the node names PromoteItem uses, and they must exist
        // before Show fills them.
        for (const char* image : {"imgBg", "imgComplete", "imgIcon", "imgCost"}) Add<engine::Image>(r, image);
        for (const char* text : {"labTips", "labNum", "labCost"}) Add<engine::Text>(r, text);
        Node(r, "imgTips");
        const bool bought = k < 2;
        r->gameObject()->AddComponent<PromoteItem>()->Show(row, k, bought);
        const Case& c = cases[k];
        EXPECT_EQ(SpriteAt(r, "imgIcon"), c.icon) << k;
        EXPECT_EQ(TextAt(r, "labNum"), c.num) << k;
        EXPECT_EQ(TextAt(r, "labTips"), c.tip) << k;
        EXPECT_EQ(Shown(r, "imgTips"), c.arrow) << k;
        // The price is the star that buys this bonus; a bought one shows its tick instead.
        EXPECT_EQ(TextAt(r, "labCost"), std::to_string(row.paperChipArr[k + 1])) << k;
        EXPECT_EQ(Shown(r, "imgComplete"), bought) << k;
        // The price text is filled in for every row; buying only hides its node. Row 0 holds "10",
        // the price at index 1, behind its tick.
        EXPECT_EQ(Shown(r, "labCost"), !bought) << k;
        EXPECT_FLOAT_EQ(r->Find("labNum")->gameObject()->GetComponent<engine::Text>()->color().a, bought ? 1.0f : 0.5f);
    }
    // Badges stop at 4, so levels 5 and 9 share the picture of level 4.
    for (auto [lv, badge] : {std::pair{0, "0"}, {4, "4"}, {5, "4"}, {9, "4"}})
        EXPECT_EQ(goods_dlg::GradeBadge(lv), std::string("UIImg/Exhibition/shangpin_dengji") + badge);
}

TEST_F(PaperDlgsTest, TheDetailsSellEveryStarButTheLastAndRefreshAfterEach) {
    // 1101: three bonuses, stars at 1 and 1.
    Paper(1101, 0);
    Data()->paperChip = 5;
    auto* dlg = Open<PaperDetailsDig>(1101);
    engine::Transform* box = dlg->transform()->Find("box");
    EXPECT_EQ(TextAt(box, "labTitle"), "乙");
    EXPECT_EQ(TextAt(box, "labSize"), "占用仓库格数:  1");
    EXPECT_EQ(TextAt(box, "imgFlag/labFlag"), "科技1");
    EXPECT_EQ(TextAt(box, "labTime"), "制造时间:10:00");
    EXPECT_EQ(TextAt(box, "imgPrice/labPrice"), "50");
    engine::Transform* rows = box->Find("PromoteContent");
    // Rows beyond the good's three bonuses are switched off, not left with stale content.
    for (int32_t k = 0; k < rows->childCount(); ++k) EXPECT_EQ(rows->GetChild(k)->gameObject()->activeSelf(), k < 3) << k;
    EXPECT_FALSE(Shown(rows->GetChild(2), "imgTips"));
    EXPECT_TRUE(Shown(box, "btnLvUp"));
    EXPECT_EQ(TextAt(box, "labCost"), "1");
    EXPECT_FALSE(Shown(box, "starsBox/Star0"));

    // One press buys one star and redraws the open dialog: 5 chips become 4 and the next star is
    // offered at once.
    Press(box, "btnLvUp");
    EXPECT_EQ(Data()->paperChip, 4);
    EXPECT_TRUE(Shown(box, "starsBox/Star0"));
    EXPECT_FALSE(Shown(box, "starsBox/Star1"));
    EXPECT_TRUE(Shown(rows->GetChild(0), "imgComplete"));
    EXPECT_TRUE(Shown(box, "CoinBomb"));
    EXPECT_TRUE(Shown(box, "btnLvUp"));

    // Star 2 is the last the price list holds: no offer, no price, no price icon.
    Press(box, "btnLvUp");
    EXPECT_EQ(Data()->GetUnlockPaperInfo(1101)->star, 2);
    for (const char* part : {"btnLvUp", "labCost", "imgCost"}) EXPECT_FALSE(Shown(box, part)) << part;
    EXPECT_TRUE(Shown(rows->GetChild(1), "imgComplete"));
    // The third bonus can never be ticked here, as the prices end at star 2.
    EXPECT_FALSE(Shown(rows->GetChild(2), "imgComplete"));

    // Without a blueprint there is nothing to buy; an argument of another type changes nothing.
    dlg->OnShow(1100);
    EXPECT_FALSE(Shown(box, "btnLvUp"));
    // The title stays that of 1100 from the call before, which shows that the string was ignored
    // and not converted to an id.
    dlg->OnShow(std::string("1101"));
    EXPECT_EQ(TextAt(box, "labTitle"), "甲");
}

TEST_F(PaperDlgsTest, TheUnlockedBlueprintShowsItsCostAndItsButtonAfterTheDelay) {
    auto* dlg = Open<GetPaperLayer>(1100);
    engine::Transform* root = dlg->transform();
    EXPECT_EQ(TextAt(root, "Canvas/NameText"), "甲");
    // The cost entry of count 0 is not listed.
    EXPECT_EQ(TextAt(root, "Res/Content/Item/Text"), "4");
    EXPECT_EQ(root->Find("Res/Content")->childCount(), 1);
    EXPECT_FALSE(Shown(root, "GetBt"));
    // The button is still hidden after 0.6 s and must be shown at full scale by 1.2 s, so both the
    // delay and any growing have to fit in between.
    Run(0.6);
    EXPECT_FALSE(Shown(root, "GetBt"));
    Run(0.6);
    ASSERT_TRUE(Shown(root, "GetBt"));
    EXPECT_NEAR(root->Find("GetBt")->localScale().x, 1.0f, 1e-4f);
    Press(root, "GetBt");
    // Closing is not checked in the same frame as the press; a few frames are allowed for it.
    Frames(3);
    EXPECT_FALSE(ui->IsShowLayer<GetPaperLayer>());
}
