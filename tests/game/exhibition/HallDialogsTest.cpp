// The hall's dialogs: the goods dialog's lists, filters and row taps, the
// purchase dialog, the bargain talk, and the display reminder tip.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/GoodsRows.h"
#include "game/core/UserData.h"
#include "game/economy/BargainManager.h"
#include "game/exhibition/ExhibitionDescDig.h"
#include "game/exhibition/ExhibitionDlg.h"
#include "game/exhibition/ShopEr.h"
#include "game/exhibition/ShopErBuy.h"
#include "game/exhibition/ShopErOrderInfo.h"
#include "game/exhibition/ShopErOrderLayer.h"
#include "game/exhibition/ShopErTalkLayer.h"
#include "game/exhibition/ShowPropTip.h"
#include "game/ui/MainLayer.h"
#include "tests/game/exhibition/HallFixture.h"

using namespace game;
using exhibition_test::HallTest;

// Named, so its goods do not meet the other hall tests' in one unity file.
namespace hall_dialogs_test {

// Opens the hall's dialogs through the layer manager and checks what they show and what they
// change in the booths, the warehouse and the player's coins. The helpers of the fixture class
// open a dialog, wait until its layer is shown, and build buyers, orders and talk rows by hand. An
// order is shared between the test, the purchase dialog and the talk dialog: the talk changes its
// favour, and the purchase dialog turns that into a price. Dialog objects are kept when closed, so
// several tests go on using one pointer after opening the dialog again.
constexpr int32_t Dagger = 1100;  // type 1, price 20
constexpr int32_t Knife = 1101;   // type 1, price 30
constexpr int32_t Suit = 2100;    // type 2
constexpr int32_t Armour = 2101;  // type 2

// Adds dialog helpers to the hall fixture. Layers need frames to appear, so the opening helpers
// poll with FramesUntil; on a timeout they record a failure but still return the layer, which may
// be null, so tests that use it should check it first.
class HallDialogsTest : public HallTest {
protected:
    ExhibitionDlg* OpenGoods(int32_t booth) {
        // Goes through the hall's own click handler, which also selects the booth, so a later tap
        // on a row shows its goods there.
        Hall0()->ClickShowExhibition(booth);
        EXPECT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<ExhibitionDlg>()); }));
        return ui->GetLayer<ExhibitionDlg>();
    }
    // The goods of the rows shown, in order.
    static std::vector<int32_t> Listed(ExhibitionDlg* dlg) {
        std::vector<int32_t> ids;
        // Hidden children are skipped, because the content node can hold rows that are not part of
        // the current list.
        for (engine::Transform* child : dlg->contentTr->Children())
            if (child->gameObject()->activeSelf())
                ids.push_back(child->gameObject()->GetComponent<ExhibitionGoodsItem>()->goodsId);
        return ids;
    }
    // Finds the visible row of the goods, or gives null when the list does not offer them.
    static ExhibitionGoodsItem* Row(ExhibitionDlg* dlg, int32_t goodsId) {
        for (engine::Transform* child : dlg->contentTr->Children()) {
            auto* row = child->gameObject()->GetComponent<ExhibitionGoodsItem>();
            if (child->gameObject()->activeSelf() && row->goodsId == goodsId) return row;
        }
        return nullptr;
    }
    // A buyer of the goods waiting at the booth, with its order.
    static std::shared_ptr<ShopErOrderInfo> Buyer(int32_t booth, int32_t goods, OrderCustomerEnum kind) {
        auto* b = engine::GameObject::Create("buyer")->AddComponent<ShopEr>();
        b->toArea = booth;
        // The hall looks buyers up by goods id, so a second buyer of the same goods would replace
        // the first.
        Hall0()->shopDic[goods] = engine::Ref<ShopEr>(b);
        auto order = std::make_shared<ShopErOrderInfo>();
        order->customerEnum = kind;
        // The order carries the goods' config row, from which the dialog takes name and price. It
        // holds no quality; the dialog gets that from the booth.
        order->cfg = WarehouseMgr::Instance()->GetGoodsConfigById(goods);
        return order;
    }
    // As the buyer's bubble opens it: by name.
    ShopErOrderLayer* OpenOrder(const std::shared_ptr<ShopErOrderInfo>& order) {
        ui->ShowLayerByName(ShopErBuy::OrderLayerName, order);
        EXPECT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<ShopErOrderLayer>()); }));
        return ui->GetLayer<ShopErOrderLayer>();
    }
    // Invokes the click handlers directly, for buttons held as a transform instead of a parent and
    // a child name.
    static void Tap(engine::Transform* button) { button->gameObject()->GetComponent<engine::Button>()->onClick().Invoke(); }
    // Builds one line of bargain talk. The kind is the customer it belongs to, and lines with the
    // same group number are drawn together as one talk.
    static std::shared_ptr<TalkConfigData> Talk(int32_t kind, int32_t group, std::string line,
                                                std::vector<PlayerTalkMsg> answers) {
        auto row = std::make_shared<TalkConfigData>();
        row->customerId = kind;
        row->bigIdx = group;
        row->customerMsg = std::move(line);
        row->playerAnswerArr = std::move(answers);
        return row;
    }
};

// Type toggle 0 lists goods of type 1 and toggle 1 those of type 2. With any of the other quality
// toggles tested the list is empty, even where the stock holds goods of that type.
TEST_F(HallDialogsTest, TheGoodsDialogListsOneTypeAndOnlyTheFirstQualityFilterListsAnything) {
    Station(1, 1, 1);
    WarehouseMgr* store = WarehouseMgr::Instance();
    store->AddGoodsItem(Dagger, 2, 1);
    store->AddGoodsItem(Suit, 1, 2);
    store->AddGoodsItem(Knife, 3, 1);
    // This armour has quality 1 and the one on show quality 4. It is still left out of the list,
    // so goods on another booth are excluded by id, whatever their quality.
    store->AddGoodsItem(Armour, 1, 1);
    // Armour is on show at booth 1, so booth 0 does not offer it.
    Display(1, Armour, 4);
    ExhibitionDlg* dlg = OpenGoods(0);
    ASSERT_TRUE(dlg);
    struct Case {
        int32_t quality, type;
        std::vector<int32_t> listed;
    };
    const std::vector<Case> cases = {
        {0, 0, {Dagger, Knife}}, {0, 1, {Suit}}, {0, 3, {}}, {1, 0, {}}, {2, 1, {}}, {3, 0, {}}, {4, 1, {}},
    };
    for (const Case& c : cases) {
        // Both toggles are set before the list is read, as the result depends on the pair. The
        // cases run on one open dialog, so each also shows that no rows of the case before remain.
        dlg->togArr[c.quality]->SetIsOn(true);
        dlg->togTypeArr[c.type]->SetIsOn(true);
        EXPECT_EQ(Listed(dlg), c.listed) << "quality " << c.quality << ", type " << c.type;
    }
}

// The dialog is one object for all booths but remembers the type chosen for each: booth 0 keeps 1
// while booth 2 starts at 0.
TEST_F(HallDialogsTest, EachBoothKeepsItsOwnFilters) {
    Station(1, 1, 1);
    ExhibitionDlg* dlg = OpenGoods(0);
    dlg->togTypeArr[1]->SetIsOn(true);
    dlg->OnClose();
    // Gives the closing dialog a few frames before it is opened for another booth.
    Frames(3);
    OpenGoods(2);
    EXPECT_EQ(dlg->typeIndex, 0);
    EXPECT_TRUE(dlg->togTypeArr[0]->isOn());
    dlg->OnClose();
    Frames(3);
    OpenGoods(0);
    EXPECT_EQ(dlg->typeIndex, 1);
    EXPECT_TRUE(dlg->togTypeArr[1]->isOn());
    // The toggles have to follow the stored index on opening, so the one that was on for booth 2
    // must be off again.
    EXPECT_FALSE(dlg->togTypeArr[0]->isOn());
    // Only the chosen toggle shows its check mark.
    auto mark = [](engine::Toggle* t) { return t->transform()->Find("Background/Checkmark")->GetChild(0)->gameObject()->activeSelf(); };
    EXPECT_TRUE(mark(dlg->togTypeArr[1].get()));
    EXPECT_FALSE(mark(dlg->togTypeArr[0].get()));
}

// Follows the stock through two taps. Two daggers become one when one is shown, and two again when
// the knife takes its place, while the single knife goes to 0.
TEST_F(HallDialogsTest, ARowShowsOrSwapsItsGoodsOncePerTap) {
    Station(1, 1, 1);
    WarehouseMgr* store = WarehouseMgr::Instance();
    store->AddGoodsItem(Dagger, 2, 2);
    store->AddGoodsItem(Knife, 3, 1);
    ExhibitionDlg* dlg = OpenGoods(0);
    ExhibitionGoodsItem* row = Row(dlg, Dagger);
    ASSERT_TRUE(row);
    // The button reads "show" as long as the booth is empty and "swap" once it holds something
    // else.
    EXPECT_EQ(row->labChange->text(), "展示");
    EXPECT_EQ(row->labName->text(), "能量匕首");
    EXPECT_EQ(row->labNum->text(), "2");
    // The badge's sprite name ends in the quality, here 2.
    EXPECT_EQ(row->imgFlag->sprite(), "UIImg/Exhibition/shangpin_dengji2");
    engine::Log::ClearLines();
    // The tap and the dialog's own handler both ask for the display: one piece goes.
    Press(row->transform(), "btnChange");
    EXPECT_EQ(Saved(0).id, Dagger);
    EXPECT_EQ(Saved(0).quality, 2);
    EXPECT_EQ(Stock(Dagger, 2), 1);
    // Both requests reach the hall, yet a single use is logged, in step with the one piece taken
    // from stock.
    EXPECT_EQ(engine::Log::Count("Use_Pops"), 1u);
    // The dialog closes itself after a choice, and the test waits for that before opening it
    // again.
    EXPECT_TRUE(FramesUntil([dlg] { return !UIManager::IsShowLayer(dlg); }));

    // The booth's own goods show the tip; the others offer a swap.
    OpenGoods(0);
    EXPECT_TRUE(Row(dlg, Dagger)->labTips->gameObject()->activeSelf());
    EXPECT_FALSE(Row(dlg, Dagger)->btnChange->gameObject()->activeSelf());
    ExhibitionGoodsItem* knife = Row(dlg, Knife);
    ASSERT_TRUE(knife);
    EXPECT_EQ(knife->labChange->text(), "更换");
    Press(knife->transform(), "btnChange");
    EXPECT_EQ(Saved(0).id, Knife);
    EXPECT_EQ(Stock(Dagger, 2), 2);
    EXPECT_EQ(Stock(Knife, 3), 0);
}

TEST_F(HallDialogsTest, ASwapIsRefusedWhileABuyerWaits) {
    Station(1, 1, 1);
    WarehouseMgr::Instance()->AddGoodsItem(Knife, 3, 1);
    Display(0, Dagger, 2);
    // The buyer alone is not enough for this case; the purchase bubble shown below is what makes
    // IsBuyCoustomer true.
    Buyer(0, Dagger, OrderCustomerEnum::AnimeGirl);
    // Standing at the booth with its purchase bubble.
    Hall0()->shopDic[Dagger]->ShowBuy();
    ASSERT_TRUE(Hall0()->IsBuyCoustomer());
    ExhibitionDlg* dlg = OpenGoods(0);
    Press(Row(dlg, Knife)->transform(), "btnChange");
    // The booth and the knife's stock are unchanged, but the dialog closes just as after a
    // successful swap.
    EXPECT_EQ(Saved(0).id, Dagger);
    EXPECT_EQ(Stock(Knife, 3), 1);
    EXPECT_TRUE(FramesUntil([dlg] { return !UIManager::IsShowLayer(dlg); }));
}

TEST_F(HallDialogsTest, ThePurchaseDialogShowsTheBoothsPieceAndSellsAtThePriceWithFavour) {
    Station(1, 1, 1);
    Display(0, Dagger, 3);
    // The warehouse's last dagger is of another quality than the one on show.
    WarehouseMgr::Instance()->AddGoodsItem(Dagger, 1, 1);
    auto order = Buyer(0, Dagger, OrderCustomerEnum::AnimeGirl);
    ShopErOrderLayer* dlg = OpenOrder(order);
    ASSERT_TRUE(dlg);
    // The background follows quality 3 of the piece on the booth; had the dialog asked the
    // warehouse, it would be the sprite for quality 1.
    EXPECT_EQ(dlg->QualityBg->sprite(), "UIImg/Warehouse/wupin_di3_2");
    EXPECT_EQ(dlg->iconBg->sprite(), "UIImg/Warehouse/wupin_di3");
    EXPECT_EQ(dlg->RewardNumText->text(), "20");
    EXPECT_EQ(dlg->labShopEr->text(), "客户AnimeGirl想要购买");
    EXPECT_EQ(dlg->TitleText->text(), "能量匕首");
    EXPECT_EQ(dlg->ObjectImg1->sprite(), "UIImg/Person/touxiang3");
    EXPECT_TRUE(dlg->TalkBt->interactable());

    // Bargaining: closing the talk marks the order and shows the price with its favour.
    dlg->OnTalk();
    ASSERT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<ShopErTalkLayer>()); }));
    // The favour is set by hand in place of answers. Every star adds a tenth of the price: 20 plus
    // 3 times 2 is 26.
    order->favorable = 3;
    ui->GetLayer<ShopErTalkLayer>()->OnCloseBtClick();
    Frames(2);
    // Closing the talk marks the order itself, not the dialog, which is how the lock on a second
    // bargain survives closing and opening again.
    EXPECT_TRUE(order->isHasBargain);
    EXPECT_EQ(dlg->RewardNumText->text(), "+26");
    dlg->OnWait();
    EXPECT_TRUE(FramesUntil([dlg] { return !UIManager::IsShowLayer(dlg); }));
    // Opened again for the same buyer: no second bargain.
    OpenOrder(order);
    EXPECT_FALSE(dlg->TalkBt->interactable());
    // Opening the dialog shows the plain price of 20 again, so the favour is set once more below
    // and the text refreshed before the sale.
    EXPECT_EQ(dlg->RewardNumText->text(), "20");
    order->favorable = 3;
    dlg->UpdateRewardCoinText(*order);
    const int32_t coins = UserData::Instance()->coin;
    // Completing the purchase pays the 26 shown, empties the booth and removes the buyer from the
    // hall.
    dlg->OnComplete();
    EXPECT_EQ(UserData::Instance()->coin, coins + 26);
    EXPECT_EQ(Saved(0).id, -1);
    EXPECT_EQ(Hall0()->shopDic.count(Dagger), 0u);
}

// The warehouse holds a dagger of quality 4, but the booth is empty. The dialog then uses quality
// 1 and does not turn to the stock.
TEST_F(HallDialogsTest, ThePurchaseDialogUsesQualityOneWithoutAPieceOnTheBooth) {
    Station(1, 1, 1);
    WarehouseMgr::Instance()->AddGoodsItem(Dagger, 4, 1);
    ShopErOrderLayer* dlg = OpenOrder(Buyer(0, Dagger, OrderCustomerEnum::PurpleBall));
    EXPECT_EQ(dlg->QualityBg->sprite(), "UIImg/Warehouse/wupin_di1_2");
}

TEST_F(HallDialogsTest, TheBargainDrawStaysWithinTheDrawableGroupsAndEnds) {
    // A fixed seed makes the draws the same on every run.
    engine::Random::InitState(7);
    BargainManager talks;
    // Kind 1 has groups 0 to 3, and its highest, b3, is never drawn. Kinds 0 and 4 have group 0
    // alone, which is drawn all the same.
    talks.mDataArr = {Talk(0, 0, "a", {}), Talk(1, 0, "b0", {}), Talk(1, 1, "b1", {}), Talk(1, 2, "b2", {}),
                      Talk(1, 3, "b3", {}), Talk(2, 1, "c", {}), Talk(4, 0, "d", {})};
    struct Case {
        int32_t kind;
        std::set<std::string> lines;
    };
    // Kind 2's only group is its highest, never drawn: it falls back to kind 4.
    const std::vector<Case> cases = {{0, {"a"}}, {1, {"b0", "b1", "b2"}}, {2, {"d"}}, {9, {"d"}}};
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // Sixty draws make it practically certain that each of the three groups of kind 1 turns up
        // at least once, so the seen set can be compared for equality.
        for (int i = 0; i < 60; ++i)
            for (const auto& row : talks.GetTalkDataArr(c.kind)) seen.insert(row->customerMsg);
        EXPECT_EQ(seen, c.lines) << "kind " << c.kind;
    }
    // Nothing drawable for the kind nor the fallback: no talk, and no endless draw.
    talks.mDataArr = {Talk(2, 1, "c", {}), Talk(4, 1, "e", {})};
    EXPECT_TRUE(talks.GetTalkDataArr(2).empty());
    talks.mDataArr.clear();
    EXPECT_TRUE(talks.GetTalkDataArr(0).empty());
}

// Forty draws are enough to see both remarks of type 1, and the one of type 2 must not be among
// them. A type without remarks and an empty list both give an empty text.
TEST_F(HallDialogsTest, AVisitorsRemarkIsOneOfItsGoodsTypeAndNoneWithout) {
    ShopTalkManger* remarks = ShopTalkManger::Instance();
    auto remark = [](int32_t type, std::string text) {
        auto row = std::make_shared<ShopTalkConfigData>();
        row->type = type;
        row->describe = std::move(text);
        return row;
    };
    remarks->mListTalk = {remark(1, "好看"), remark(2, "结实"), remark(1, "真亮")};
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) seen.insert(remarks->TalkAward(1));
    EXPECT_EQ(seen, (std::set<std::string>{"好看", "真亮"}));
    EXPECT_EQ(remarks->TalkAward(3), "");
    remarks->mListTalk.clear();
    EXPECT_EQ(remarks->TalkAward(2), "");
}

TEST_F(HallDialogsTest, AnswersMoveTheFavourAndThePriceAndLeadThroughTheTalk) {
    Station(1, 1, 1);
    Display(0, Knife, 1);
    auto order = Buyer(0, Knife, OrderCustomerEnum::SpacemanRed);
    BargainManager talks;
    talks.mDataArr = {Talk(1, 0, "能便宜点吗？", {{"不行", -1, -1}, {"好吧", 2, 1}}),
                      Talk(1, 0, "再便宜点？", {{"送你", 5, -1}})};
    // The purchase dialog is opened first, because closing the talk has to update the price shown
    // there.
    ShopErOrderLayer* orderDlg = OpenOrder(order);
    ASSERT_TRUE(orderDlg);
    ui->ShowLayer<ShopErTalkLayer>();
    ASSERT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<ShopErTalkLayer>()); }));
    ShopErTalkLayer* dlg = ui->GetLayer<ShopErTalkLayer>();
    // The dialog keeps a plain pointer to this local object, so talks has to outlive its use. It
    // is swapped in before OnShow, which draws the talk.
    dlg->mBargainManager = &talks;
    dlg->OnShow(order);
    auto answers = [dlg] {
        std::vector<std::string> shown;
        for (engine::Transform* child : dlg->AnswerContent->Children())
            if (child->gameObject()->activeSelf()) shown.push_back(TextAt(child, "Text"));
        return shown;
    };
    // Counts the stars that are switched on and skips empty entries of the array.
    auto stars = [dlg] {
        int n = 0;
        for (const auto& s : dlg->starArr) n += s && s->activeSelf();
        return n;
    };
    EXPECT_EQ(dlg->labCustomerTalk->text(), "能便宜点吗？");
    EXPECT_EQ(answers(), (std::vector<std::string>{"不行", "好吧"}));
    // A tap answers: two stars, 6 coins more, and the next line.
    Tap(dlg->AnswerContent->GetChild(1));
    EXPECT_EQ(order->favorable, 2);
    EXPECT_EQ(stars(), 2);
    EXPECT_EQ(dlg->labPrice->text(), "+6");
    EXPECT_EQ(dlg->labTips->text(), "涨6");
    EXPECT_EQ(dlg->labCustomerTalk->text(), "再便宜点？");
    EXPECT_EQ(answers(), (std::vector<std::string>{"送你"}));
    // The favour stops at 5; the last answer ends the talk.
    Tap(dlg->AnswerContent->GetChild(0));
    EXPECT_EQ(order->favorable, 5);
    EXPECT_EQ(stars(), 5);
    // With the talk over, line and answers are cleared, so no further answer can be given.
    EXPECT_EQ(dlg->labCustomerTalk->text(), "");
    EXPECT_TRUE(answers().empty());
    dlg->OnCloseBtClick();
    Frames(2);
    // The purchase dialog shows the total and not the gain: 30 plus 5 times 3 is 45.
    EXPECT_EQ(orderDlg->RewardNumText->text(), "+45");

    // A buyer with no talk to draw gets no line and none of the last answers.
    talks.mDataArr = {Talk(1, 0, "能便宜点吗？", {{"不行", -1, -1}, {"好吧", 2, 1}})};
    // Fills the answer list again first; otherwise the check below would pass on a list that was
    // already empty.
    dlg->OnShow(order);
    EXPECT_FALSE(answers().empty());
    talks.mDataArr.clear();
    dlg->OnShow(order);
    EXPECT_EQ(dlg->labCustomerTalk->text(), "");
    EXPECT_TRUE(answers().empty());
}

TEST_F(HallDialogsTest, TheLevelUpPageShowsItsFixedTexts) {
    Station(1, 1, 1);
    // The list is read as goods id first and booth index second.
    ui->ShowLayer<ExhibitionDescDig>(std::vector<int32_t>{Dagger, 2});
    ASSERT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<ExhibitionDescDig>()); }));
    ExhibitionDescDig* dlg = ui->GetLayer<ExhibitionDescDig>();
    EXPECT_EQ(dlg->index, 2);
    EXPECT_EQ(dlg->id, Dagger);
    EXPECT_EQ(dlg->labCurLv->text(), "等级11");
    EXPECT_EQ(dlg->labNextShowLv->text(), "等级12");
    EXPECT_EQ(dlg->labTitle->text(), "物品的名字----");
    EXPECT_EQ(dlg->labTips->text(), "暂时不够开启条件");
    EXPECT_EQ(dlg->imgBuy->sprite(), "UIImg/Buy/btn_hui");
    // A new game's entry for booth 2 is 2, so finding 1 there shows that OnSelect wrote to the
    // list, at the index the page was opened with.
    dlg->OnSelect();
    EXPECT_EQ((*ExhibitionData::Instance()->exhibitionBoothList)[2], 1);
}

TEST_F(HallDialogsTest, AnOpenBoothRemindsThePlayerToShowGoods) {
    auto* main = PlaceDlg<MainLayer>(ui, LayerEnum::BackLayer, "MainLayer");
    // The screen's group nodes and the tip are built before InitProperty, which expects to find
    // them and leaves the tip hidden.
    for (const char* g : {"LeftTop", "RightTop", "Bottom", "RightBottom", "LeftBottom"}) Node(main->transform(), g);
    auto* tip = Add<ShowPropTip>(main->transform(), "LeftBottom/ShowPropTip");
    Add<engine::Text>(tip->transform(), "Text");
    // The main screen as the layer manager keeps it.
    ui->layerDictList[static_cast<size_t>(LayerEnum::BackLayer)].Set(typeid(MainLayer), main);
    main->InitProperty();
    ASSERT_FALSE(tip->gameObject()->activeSelf());
    // One open, empty booth is enough to bring up the tip; the other two stay locked.
    Station(1, -1, -1);
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    EXPECT_EQ(TextAt(tip->transform(), "Text"), "展示物品");
    // A tap puts the tip away although the booth is still empty.
    tip->OnClick();
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

}  // namespace hall_dialogs_test
