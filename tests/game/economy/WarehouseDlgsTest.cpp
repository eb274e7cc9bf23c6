/*
 * Drives the warehouse dialogs on top of a working goods manager and reads the results back from
 * the nodes on screen. Each test stocks the warehouse through the manager first and opens a dialog
 * afterwards, so the first drawing already has goods to show. Later changes come either from the
 * manager, followed by an explicit redraw, or from button presses. The recycling test joins two
 * dialogs: a button in a list row opens the amount dialog, and confirming there must also change
 * the row in the list behind it.
 */
#include "GoodsDlgsFixture.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/mesh/Material.h"
#include "engine/ui/InputField.h"
#include "game/economy/WarehouseDig.h"

using namespace game;
using economy_test::GoodsDlgsFixture;

namespace {

class WarehouseDlgsTest : public GoodsDlgsFixture {
protected:
    // Rows come back in child order, so an index here is the position in the list. Inactive rows
    // are left out, which is what lets a test see that a spent stack is no longer shown.
    static std::vector<WarehouseItem*> ShownStacks(WarehouseDig* dlg) {
        std::vector<WarehouseItem*> out;
        for (engine::Transform* child : dlg->goodsContent->Children())
            if (auto* item = child->gameObject()->GetComponent<WarehouseItem>(); item && child->gameObject()->activeSelf())
                out.push_back(item);
        return out;
    }
    static engine::Color CellsColour(WarehouseDig* dlg) { return dlg->labNum->color(); }
};

}  // namespace

TEST_F(WarehouseDlgsTest, TheCellsTurnRedWhenFullAndEmptiedStacksLeaveTheList) {
    // The limit is met exactly: a unit of 1100 takes 3 cells, so two take 6, and the single 1101
    // takes the seventh.
    UserData::Instance()->propAccommodate = 7;
    ASSERT_TRUE(Mgr()->AddGoodsItem(1100, 1, 2));
    ASSERT_TRUE(Mgr()->AddGoodsItem(1101, 3, 1));
    Data()->paperChip = 12;
    auto* dlg = Open<WarehouseDig>();
    EXPECT_EQ(dlg->labNum->text(), "7/7");
    EXPECT_EQ(CellsColour(dlg), engine::Color::red());
    EXPECT_EQ(dlg->paperNumText->text(), "12");
    auto stacks = ShownStacks(dlg);
    ASSERT_EQ(stacks.size(), 2u);
    engine::Transform* rare = stacks[1]->transform();
    EXPECT_EQ(TextAt(rare, "labNum"), "X1");
    EXPECT_EQ(TextAt(rare, "labName"), "乙");
    EXPECT_EQ(TextAt(rare, "imgFlag/labFlag"), "科技1");
    // Quality 3: background 2, its flag, and the second glow alone.
    EXPECT_EQ(SpriteAt(rare, "imgBg"), "UIImg/Warehouse/wupin_di2");
    EXPECT_EQ(SpriteAt(rare, "imgFlag"), "UIImg/Warehouse/wupin_di2_2");
    engine::Transform* light = rare->Find("Light");
    for (int32_t k = 0; k < light->childCount(); ++k) EXPECT_EQ(light->GetChild(k)->gameObject()->activeSelf(), k == 1) << k;
    const auto& material = rare->Find("Canvas/wupinUI")->gameObject()->GetComponent<engine::ParticleSystemRenderer>()->material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetTexture("_particleTexture"), "UIImg/Goods/jingshen2");
    EXPECT_EQ(SpriteAt(rare, "Canvas/imgIcon"), "UIImg/Goods/jingshen2");
    // A good held without a blueprint shows no stars; with one, its stars.
    EXPECT_FALSE(Shown(rare, "starsBox/Star0"));
    // Star nodes count from zero, so with two stars Star1 is the last one lit and Star2 stays
    // dark.
    Paper(1101, 2);
    dlg->Refresh();
    EXPECT_TRUE(Shown(rare, "starsBox/Star1"));
    EXPECT_FALSE(Shown(rare, "starsBox/Star2"));

    // One free cell turns the text white; a spent stack goes on the next redraw.
    ASSERT_TRUE(Mgr()->RemoveGoodsItem(1101, 1));
    dlg->Refresh();
    EXPECT_EQ(dlg->labNum->text(), "6/7");
    EXPECT_EQ(CellsColour(dlg), engine::Color::white());
    ASSERT_EQ(ShownStacks(dlg).size(), 1u);
    EXPECT_EQ(ShownStacks(dlg)[0]->goodsInfo->resEnum, 1100);
}

TEST_F(WarehouseDlgsTest, TheDetailsPriceTheStacksQuality) {
    ASSERT_TRUE(Mgr()->AddGoodsItem(1100, 2, 1));
    auto* dlg = Open<GoodsDetailsDig>(Mgr()->FindGoods(1100, 2));
    engine::Transform* box = dlg->transform()->Find("Canvas/box");
    EXPECT_EQ(TextAt(box, "labTitle"), "甲");
    // Quality 2 multiplies the base value of 100 by 1.2.
    EXPECT_EQ(TextAt(box, "imgPrice/labPrice"), "120");
    EXPECT_EQ(TextAt(box, "labTime"), "制造时间:01:30");
    EXPECT_EQ(TextAt(box, "labSize"), "占用仓库格数:  3");
    EXPECT_EQ(SpriteAt(box, "imgFlag"), "UIImg/Exhibition/shangpin_dengji0");
    EXPECT_FALSE(Shown(box, "starsBox/Star0"));
    // Another argument leaves the dialog as it was.
    dlg->OnShow(1101);
    EXPECT_EQ(TextAt(box, "labTitle"), "甲");
}

TEST_F(WarehouseDlgsTest, TheRecyclingAmountStaysBetweenOneAndTheCount) {
    ASSERT_TRUE(Mgr()->AddGoodsItem(1100, 1, 3));
    auto* warehouse = Open<WarehouseDig>();
    Press(ShownStacks(warehouse)[0]->transform(), "Canvas/RecycleBt");
    ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<RecoveryDig>(); }));
    auto* dlg = ui->GetLayer<RecoveryDig>();
    engine::Transform* box = dlg->transform()->Find("Canvas/box");
    engine::InputField* field = dlg->inputField.get();
    EXPECT_EQ(field->text(), "1");
    // The payback per unit: spar 2 and coin 10.
    engine::Transform* list = box->Find("list/Viewport/Content");
    ASSERT_GE(list->childCount(), 2);
    EXPECT_EQ(TextAt(list->GetChild(0), "NumText"), "2");
    EXPECT_EQ(TextAt(list->GetChild(1), "NumText"), "10");

    // The rows run in order on one dialog, and the amount carries over. A 2 is typed before the
    // bad inputs so that falling back to 1, clamping to 3 and keeping the old amount all look
    // different. Text that is not a whole number keeps 2, while a number too large for an int
    // still clamps to the count of 3.
    struct Case {
        const char* typed;
        int32_t amount;
        bool notice;
    } cases[] = {
        {"2", 2, false},   {"9", 3, false},  {"0", 1, true},    {"2", 2, false}, {"-4", 1, true},
        {"2", 2, false},   {"abc", 2, false}, {"2.5", 2, false}, {"", 2, false},  {"1 ", 2, false},
        {"99999999999999999999", 3, false},
    };
    for (const Case& c : cases) {
        // A notice left from the previous row would satisfy the check below, so it is hidden and
        // given two frames to go.
        ui->HideLayer<NoticeDlg>();
        Frames(2);
        dlg->OnEndEdit(c.typed);
        EXPECT_EQ(dlg->curNum, c.amount) << c.typed;
        EXPECT_EQ(field->text(), std::to_string(c.amount)) << c.typed;
        EXPECT_EQ(Notice() == "物品数量必须大于0", c.notice) << c.typed;
    }
    // Plus stops at the count, minus at 1.
    Press(box, "btnAdd");
    EXPECT_EQ(dlg->curNum, 3);
    // From 3 the presses give 2, 1 and 1 again. The plus after them makes it 2, so confirming
    // leaves 1 of the 3 units.
    Press(box, "btnReduce");
    Press(box, "btnReduce");
    Press(box, "btnReduce");
    EXPECT_EQ(dlg->curNum, 1);
    Press(box, "btnAdd");
    raised.clear();
    Press(box, "btnOk");
    EXPECT_EQ(Mgr()->GetGoodsTotalNum(1100), 1);
    // Searched for rather than compared with the whole list, because recycling may raise other
    // events too.
    EXPECT_NE(std::find(raised.begin(), raised.end(), "RecoverGoods"), raised.end());
    // The list is not refreshed by the test here; the new count has to arrive through the
    // recycling itself.
    EXPECT_EQ(TextAt(ShownStacks(warehouse)[0]->transform(), "labNum"), "X1");
    Frames(3);
    EXPECT_FALSE(ui->IsShowLayer<RecoveryDig>());
}
