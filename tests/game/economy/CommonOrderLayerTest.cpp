// The common order dialog over the shipped template: rows, completing with
// another customer waiting or none, refusing, and browsing the desk.

#include "DeskFixture.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/economy/MakeManager.h"
#include "game/economy/OfflineOrderLayer.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"

using namespace game;
using desk_test::DeskFixture;

namespace {

// Works on the desk's shared model: orders go into its offline list, and the dialog steps through
// that list when one is completed, refused or browsed past. Clicks are made by calling the
// dialog's handlers directly.
class CommonOrderLayerTest : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        WarehouseMgr::Instance()->Init();
        UserData::Instance()->propAccommodate = 400;
    }
    // An order standing at its spot, asking `count` of goods `goods`.
    static std::shared_ptr<OrderInfo> Standing(int32_t spot, int32_t goods, int32_t count, int32_t mode = 1) {
        auto order = CommonOrder(spot, 0, count);
        order->configData.resEnum = goods;
        order->configData.orderRes = {{goods, 0, count}};
        order->configData.orderMode = mode;
        order->configData.orderTitle = "title" + std::to_string(spot);
        Model()->offlineOrderList.push_back(order);
        Persons()->CreatCustomer(order, false);
        return order;
    }
    // The ten frames after the layer shows give it time to settle before a test reads its rows. A
    // failed wait is reported without stopping the test.
    OfflineOrderLayer* Open(const std::shared_ptr<OrderInfo>& order) {
        ui->ShowLayer<OfflineOrderLayer>(order);
        EXPECT_TRUE(FramesUntil([this] { return ui->IsShowLayer<OfflineOrderLayer>(); }));
        Frames(10);
        return ui->GetLayer<OfflineOrderLayer>();
    }
    // Reads the drawn text, which can lag behind mOrderInfo while the dialog changes from one
    // order to the next.
    static std::string Title(OfflineOrderLayer* dlg) { return TextAt(dlg->transform(), "OrderBg/ObjectBg/TitleText"); }
};

}  // namespace

TEST_F(CommonOrderLayerTest, ARowShowsHowMuchIsHeldAndHowTheGoodsAreObtained) {
    ASSERT_TRUE(WarehouseMgr::Instance()->AddGoodsItem(1100, 1, 3));
    auto order = Standing(0, 1100, 5);
    OfflineOrderLayer* dlg = Open(order);
    ASSERT_NE(dlg, nullptr);
    ASSERT_FALSE(dlg->submitItemList.empty());
    OrderSubmitItem* row = dlg->submitItemList[0].get();
    auto* fill = row->sliderImg->gameObject()->GetComponent<engine::RectTransform>();
    // With 3 of 5 held, a width of 162 matches a full bar of 270, as 270 * 3 / 5 = 162.
    EXPECT_FLOAT_EQ(fill->sizeDelta().x, 162);
    EXPECT_EQ(TextAt(row->transform(), "Slider/FillText"), "3/5");
    EXPECT_EQ(TextAt(row->transform(), "TitleText"), "制造获取");
    EXPECT_TRUE(row->goBt->gameObject()->activeSelf());
    EXPECT_FALSE(dlg->completeBt->interactable());
    // A blueprint still locked sends the player to the making dialog; an unlocked one makes here.
    EXPECT_EQ(TextAt(row->goBt->transform(), "Text"), WarehouseData::Instance()->IsPaperUnlock(1100) ? "制造" : "前往");
    // Unlocks the blueprint if it is not unlocked yet; the short circuit skips the second call
    // otherwise. Either way the row must offer making after the refresh.
    const bool unlocked = WarehouseData::Instance()->IsPaperUnlock(1100) || WarehouseData::Instance()->UnlockPaper(1100);
    ASSERT_TRUE(unlocked);
    // The row is already on screen, so the dialog is told to check its resources again for the
    // button to pick up the unlock.
    dlg->CheckResFull();
    EXPECT_EQ(TextAt(row->goBt->transform(), "Text"), "制造");
    EXPECT_EQ(row->goBtStatus, OrderSubmitItem::GoBtStatus::Make);

    const struct {
        int32_t id;
        const char* title;
    } titles[] = {{2, "生产获取"}, {4, "生产获取"}, {5, "冒险获取"}, {7, "冒险获取"}, {6, "收集获取"}, {1205, "制造获取"}, {1, ""}};
    // TitleFor gives a C string, hence the comparison by characters. Id 1 has no way of being
    // obtained listed and yields an empty string, not null.
    for (const auto& t : titles) EXPECT_STREQ(OrderSubmitItem::TitleFor(t.id), t.title) << t.id;
}

TEST_F(CommonOrderLayerTest, CompletingWithAnotherCustomerWaitingPaysAtOnceAndShowsTheNextOrder) {
    ASSERT_TRUE(WarehouseMgr::Instance()->AddGoodsItem(1100, 1, 1));
    auto first = Standing(0, 1100, 1);
    auto next = Standing(1, 1101, 1);
    OfflineOrderLayer* dlg = Open(first);
    ASSERT_TRUE(dlg->completeBt->interactable());
    const int32_t coins = UserData::Instance()->coin;
    // Worked out before completing, while the order is untouched. It asks for one piece, so the
    // reward equals the coin value of one such item.
    const int32_t reward = Manager()->CalculateOrderReward(first->configData);
    EXPECT_EQ(reward, MakeManager::Instance()->CalculateGoodsCoin(1100));
    EXPECT_GT(reward, 0);

    dlg->OnCompleteBtClick();
    // No frame has run since the click: coins, stock and the completed flag must change within the
    // call.
    EXPECT_EQ(UserData::Instance()->coin, coins + reward);
    EXPECT_EQ(WarehouseMgr::Instance()->GetGoodsTotalNum(1100), 0);
    EXPECT_TRUE(first->isComplete);
    EXPECT_EQ(dlg->mOrderInfo, next);
    EXPECT_FALSE(dlg->isCanClick);
    EXPECT_TRUE(ui->IsShowLayer<OfflineOrderLayer>());
    // The order behind the dialog has already changed, but its picture follows later. The old
    // title still stands at 0.75 s, the new one is there at 0.85 s, and clicks are accepted again
    // by 1.1 s.
    Run(0.75);
    EXPECT_EQ(Title(dlg), "title0");
    Run(0.1);
    EXPECT_EQ(Title(dlg), "title1");
    EXPECT_FALSE(dlg->isCanClick);
    Run(0.25);
    EXPECT_TRUE(dlg->isCanClick);

    // The last order at the desk: the dialog closes, and with no close look to
    // return from the coins still arrive.
    ASSERT_TRUE(WarehouseMgr::Instance()->AddGoodsItem(1101, 1, 1));
    const int32_t before = UserData::Instance()->coin;
    dlg->OnCompleteBtClick();
    Frames(30);
    EXPECT_FALSE(ui->IsShowLayer<OfflineOrderLayer>());
    EXPECT_EQ(UserData::Instance()->coin, before + Manager()->CalculateOrderReward(next->configData));
    EXPECT_TRUE(Model()->offlineOrderList.empty());
}

TEST_F(CommonOrderLayerTest, MainLineOrdersCannotBeRefusedAndBrowsingSkipsCustomersStillWalking) {
    auto mainline = Standing(0, 1100, 1, 0);
    OfflineOrderLayer* dlg = Open(mainline);
    EXPECT_FALSE(dlg->refuseBt->interactable());
    // Calling the handler goes round the disabled button, so this shows that the handler itself
    // turns a main-line order down.
    dlg->OnRefuseBtClick();
    EXPECT_FALSE(mainline->isRefuse);

    auto walking = Walk(CommonOrder(1));
    auto third = Standing(2, 1100, 1);
    // If this customer had already arrived, there would be nothing to skip and the browsing checks
    // below would test something else.
    ASSERT_FALSE(walking->isArriveDesk);
    // From the first order, left wraps past the walking one to the third... and right skips it too.
    dlg->mOrderInfo = mainline;
    // With spots 0 and 2 arrived and 1 walking, left from 0 wraps to 2, left from 2 passes 1 to
    // reach 0, and right from 0 passes 1 to reach 2.
    dlg->OnLeftBtClick();
    EXPECT_EQ(dlg->mOrderInfo, third);
    Run(0.5);
    dlg->OnLeftBtClick();
    EXPECT_EQ(dlg->mOrderInfo, mainline);
    Run(0.5);
    dlg->OnRightBtClick();
    EXPECT_EQ(dlg->mOrderInfo, third);
    Run(0.5);

    // Refusing an order sends its customer away angry and shows the next arrived one.
    dlg->OnRefuseBtClick();
    EXPECT_TRUE(third->isRefuse);
    EXPECT_EQ(CustomerOf(third.get())->mStateEnum, CustomerStateEnum::Refuse);
    Run(0.5);
    EXPECT_TRUE(ui->IsShowLayer<OfflineOrderLayer>());
    // The refused order was the last in the row, so the dialog comes round to the main-line one
    // instead of closing.
    EXPECT_EQ(dlg->mOrderInfo, mainline);
}

TEST_F(CommonOrderLayerTest, ANeedRowShowsTheWantedResourcesPictureAndCount) {
    engine::GameObject* row = Node(nullptr, "NeedRow");
    auto* icon = Add<engine::Image>(row->transform(), "Icon");
    auto* count = Add<engine::Text>(row->transform(), "Text");
    OrderNeedResItem item;
    // The row item is a plain object, not a component. Init finds its parts among the children by
    // the names Icon and Text, so the nodes must exist before it is called.
    item.Init(row->transform());
    ASSERT_EQ(item.icon.get(), icon);
    ASSERT_EQ(item.text.get(), count);
    const struct {
        int32_t res, count;
    } cases[] = {{2, 25}, {1100, 3}};
    for (const auto& c : cases) {
        item.UpdateItem(GoodsInfo{c.res, 0, c.count});
        // The expected picture comes from the same lookup the game offers, so a changed sprite
        // path does not break the test.
        EXPECT_EQ(icon->sprite(), UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(c.res))) << c.res;
        EXPECT_EQ(count->text(), std::to_string(c.count)) << c.res;
    }
    // A row without its parts shows nothing and breaks nothing.
    OrderNeedResItem bare;
    // This node has no children to bind. Init must leave the icon empty, and UpdateItem must cope
    // with that.
    bare.Init(Node(nullptr, "BareRow")->transform());
    bare.UpdateItem(GoodsInfo{2, 0, 1});
    EXPECT_FALSE(bare.icon);
}

TEST_F(CommonOrderLayerTest, TheSpareOrderDialogShowsAndHidesThroughTheLayerManager) {
    ui->ShowLayer<OfflineDlg>();
    ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<OfflineDlg>(); }));
    OfflineDlg* dlg = ui->GetLayer<OfflineDlg>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->layerEnum, LayerEnum::NormalLayer);
    EXPECT_NE(dlg->transform()->Find("Bg"), nullptr);
    ui->HideLayer<OfflineDlg>();
    // Hiding takes time to finish, so the layer is checked a second later and not straight after
    // the call.
    Run(1);
    EXPECT_FALSE(ui->IsShowLayer<OfflineDlg>());
}
