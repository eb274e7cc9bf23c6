// Special and resource orders: their dispatch gates, the kind rule, the
// batch and its price, the answers and what they pay.

#include "DeskFixture.h"

#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/ProductArchitecture.h"
#include "game/economy/ResOrderLayer.h"
#include "game/economy/SpecialOrderLayer.h"
#include "game/economy/WarehouseMgr.h"
#include "game/operations/SDKControl.h"

using namespace game;
using desk_test::DeskFixture;

namespace {

// The helpers put orders, producers and dialogs straight into the state a test needs, so a test of
// answers and payment does not have to pass the dispatch gates first.
class SideOrderTest : public DeskFixture {
protected:
    static ResOrderManager* Res() { return Manager()->resOrderManager.get(); }
    static SpecialOrderManager* Special() { return Manager()->specialOrderManager.get(); }
    // Sets the level and the output per minute of the building behind a resource. The buildings
    // must exist, so tests call ArchitectureManager's Init first. A building that is not a
    // producer gives null and is left unchanged.
    static BaseProductArchitecture* Producer(ResEnum kind, int32_t level, float perMinute) {
        auto* p = dynamic_cast<BaseProductArchitecture*>(ResOrderManager::GetBuild(kind));
        if (!p) return nullptr;
        p->architectureInfo->level = level;
        p->curProduction = perMinute;
        return p;
    }
    // A special order of a copy of the first row, its customer standing at the desk.
    static std::shared_ptr<SpecialOrderInfo> StandingSpecial(std::vector<GoodsInfo> cost, std::vector<GoodsInfo> reward,
                                                             int32_t isGood) {
        auto order = std::make_shared<SpecialOrderInfo>();
        order->configData = *Special()->database->GetAllDataList().front();
        order->configData.cost = std::move(cost);
        order->configData.reward = std::move(reward);
        order->configData.isGoodResult = isGood;
        order->orderEnum = OrderEnum::SpecialOrder;
        order->customerEnum = OrderCustomerEnum::ArmsDealer;
        // The order is entered in the model by hand, past the level gate and the countdown.
        // Passing false then places its customer without the walk, so the dialog can be opened
        // immediately.
        Model()->specialOrderInfoList.push_back(order);
        Persons()->CreatCustomer(order, false);
        return order;
    }
    SpecialOrderLayer* OpenSpecial(const std::shared_ptr<SpecialOrderInfo>& order) {
        ui->ShowLayer<SpecialOrderLayer>(order);
        EXPECT_TRUE(FramesUntil([this] { return ui->IsShowLayer<SpecialOrderLayer>(); }));
        // The extra 1.6 s gives the answer buttons time to appear; tests check and use them right
        // after this returns.
        Run(1.6);
        return ui->GetLayer<SpecialOrderLayer>();
    }
    // Searches every line the log holds, so a line written earlier in the same test also matches.
    static bool Logged(const std::string& part) {
        for (const auto& line : engine::Log::Lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    // A notice may take a few frames to appear. If none comes in time the result is empty and the
    // caller's comparison fails; one still on display is returned at once.
    std::string NoticeNow() {
        FramesUntil([this] { return !Notice().empty(); }, 10);
        return Notice();
    }
    // A button under a hidden parent counts as hidden, as does a missing one.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b.get() && b->gameObject()->activeInHierarchy(); }
};

}  // namespace

TEST_F(SideOrderTest, TheResourceKindRuleAndTheBatch) {
    ArchitectureManager::Instance()->Init();
    UserData::Instance()->technologyLevel = 5;
    auto steel = Res()->GetConfigData(ResEnum::Steel);
    ASSERT_TRUE(steel);
    // A minRate of 0.5 with a capacity of 100 puts the limit at 50 units held, and the limit
    // itself still qualifies.
    steel->minRate = 0.5f;
    steel->dayCount = 2;
    steel->rewardMinute = 10;
    steel->exchangeRate = 1.5f;
    UserData::Instance()->steelAccommodate = 100;
    const struct {
        const char* what;
        int32_t held, level, dayCount;
        ResEnum last;
        bool eligible;
    } cases[] = {
        {"half of the capacity", 50, 1, 0, ResEnum::Coin, true},
        {"one above half", 51, 1, 0, ResEnum::Coin, false},
        {"the day's count reached", 10, 1, 2, ResEnum::Coin, false},
        {"the same kind as the last order", 10, 1, 0, ResEnum::Steel, false},
        {"the producer not built", 10, 0, 0, ResEnum::Coin, false},
    };
    // Every case sets all four inputs again, so nothing carries over, and each refused case breaks
    // just one condition of the eligible first one.
    for (const auto& c : cases) {
        UserData::Instance()->steel = c.held;
        Producer(ResEnum::Steel, c.level, 12.5f);
        Model()->steelResOrderCount = c.dayCount;
        Res()->lastResEnum = c.last;
        EXPECT_EQ(Res()->IsCanCreatOrderInfo(ResEnum::Steel), c.eligible) << c.what;
    }
    // 12.5 a minute for 10 minutes at 1.5 coins; the output truncates, and 31 units at 1.5 to 46.
    Producer(ResEnum::Steel, 1, 12.5f);
    // The rate is truncated before it is multiplied: 12.5 becomes 12, and 12 * 10 = 120 units cost
    // 180 coins. Truncating after the multiplication would give 125 units.
    auto data = Res()->CreatOrderData(ResEnum::Steel);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->resNum, 120);
    EXPECT_EQ(data->needCoin, 180);
    // 31.9 becomes 31 units, and 31 * 1.5 = 46.5 becomes 46 coins, so both steps round down.
    Producer(ResEnum::Steel, 1, 31.9f);
    steel->rewardMinute = 1;
    data = Res()->CreatOrderData(ResEnum::Steel);
    EXPECT_EQ(data->resNum, 31);
    EXPECT_EQ(data->needCoin, 46);
}

TEST_F(SideOrderTest, AResourceOrderIsCountedAtCreationBoughtWithCoinsAndDeliveredPastTheCapacity) {
    ArchitectureManager::Instance()->Init();
    UserData::Instance()->technologyLevel = 5;
    UserData::Instance()->steelAccommodate = 100;
    UserData::Instance()->steel = 95;
    Producer(ResEnum::Steel, 1, 12.5f);
    auto steel = Res()->GetConfigData(ResEnum::Steel);
    // A minRate of 1 lets an order come with up to the full capacity held, which the 95 units of
    // 100 need.
    steel->minRate = 1;
    Desk(3, 1000);
    // Common orders are put off by 1000 s so that they do not take the desk's places during the
    // test.
    Manager()->offlineOrderDispatchTime = 1000;
    Manager()->IsStartAddOrder = true;
    Run(1.05);
    ASSERT_EQ(Model()->resOrderInfoList.size(), 1u);
    auto order = Model()->resOrderInfoList.front();
    EXPECT_EQ(order->data.resEnum, 2);
    // The day's count and the last kind change when the order is created, before the player buys
    // anything, so an order left unanswered uses up the day's allowance too.
    EXPECT_EQ(Model()->steelResOrderCount, 1);
    EXPECT_EQ(Res()->lastResEnum, ResEnum::Steel);
    EXPECT_FLOAT_EQ(Res()->dispatchTime, static_cast<float>(steel->freshTime));
    // The order's customer has to reach the desk before the dialog is opened for it.
    ASSERT_TRUE(Arrive(order.get()));

    auto* dlg = [this, &order] {
        ui->ShowLayer<ResOrderLayer>(order);
        FramesUntil([this] { return ui->IsShowLayer<ResOrderLayer>(); });
        return ui->GetLayer<ResOrderLayer>();
    }();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextAt(dlg->transform(), "OrderBg/ObjectBg/NumText"), "x" + std::to_string(order->data.resNum));
    EXPECT_EQ(TextAt(dlg->transform(), "OrderBg/ObjectBg/RewardNumText"), "-" + std::to_string(order->data.needCoin));
    // One coin short of the price: the click only raises a notice, and order and dialog stay, so
    // the same dialog can be used again below.
    UserData::Instance()->coin = order->data.needCoin - 1;
    dlg->OnCompleteBtClick();
    EXPECT_EQ(NoticeNow(), "星际币不够");
    EXPECT_EQ(Model()->resOrderInfoList.size(), 1u);
    // Exactly the price goes through and leaves nothing.
    UserData::Instance()->coin = order->data.needCoin;
    dlg->OnCompleteBtClick();
    EXPECT_EQ(UserData::Instance()->coin, 0);
    EXPECT_TRUE(Model()->resOrderInfoList.empty());
    Frames(3);
    // Stock starts at 95 of 100, so any batch above 5 units passes the capacity, and the full
    // amount must still arrive.
    EXPECT_EQ(UserData::Instance()->steel, 95 + order->data.resNum);

    // A new day resets the counts.
    Model()->OnNewDay();
    EXPECT_EQ(Model()->steelResOrderCount, 0);
}

TEST_F(SideOrderTest, SpecialOrdersWaitForLevelThreeAndDrawOnlyRowsOfTheLevel) {
    Desk(3, 1000);
    Manager()->offlineOrderDispatchTime = 1000;
    UserData::Instance()->technologyLevel = 2;
    Manager()->IsStartAddOrder = true;
    // Level 2 yields nothing in 5 s, yet the first order follows within 1.05 s of reaching level
    // 3, so the wait is for the level and not for a full countdown.
    Run(5);
    EXPECT_TRUE(Model()->specialOrderInfoList.empty());
    UserData::Instance()->technologyLevel = 3;
    Run(1.05);
    ASSERT_EQ(Model()->specialOrderInfoList.size(), 1u);
    EXPECT_LE(Model()->specialOrderInfoList.front()->configData.tecenology, 3);
    // Repeated direct draws test the level limit on the random choice without waiting for fifty
    // dispatches.
    for (int32_t i = 0; i < 50; ++i) EXPECT_LE(Special()->GetConfigData()->tecenology, 3);
    // Refused, the next one comes 300 s later at the earliest.
    Manager()->RefuseOrder(Model()->specialOrderInfoList.front());
    Run(299);
    EXPECT_TRUE(Model()->specialOrderInfoList.empty());
    // 299 + 1.1 = 300.1 s since the refusal, so the two checks sit on either side of the 300 s
    // countdown.
    Run(1.1);
    EXPECT_EQ(Model()->specialOrderInfoList.size(), 1u);
}

TEST_F(SideOrderTest, AnswerAPaysTheCostOnReturnAndTheRewardOnlyWhenTheCostWasTaken) {
    UserData::Instance()->technologyLevel = 3;
    UserData::Instance()->coin = 100;
    UserData::Instance()->titaniumAccommodate = 100;
    // The first field of each entry is the resource: 0 is coin and 4 is titanium. The customer
    // asks 200 coins and gives 30 titanium.
    auto order = StandingSpecial({{0, 0, 200}}, {{4, 0, 30}}, 1);
    SpecialOrderLayer* dlg = OpenSpecial(order);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(Shown(dlg->aBt));
    // 100 coins do not cover the 200 asked, so the answer is not accepted and its button stays for
    // another try.
    dlg->OnABtClick();
    EXPECT_EQ(NoticeNow(), "所需资源不足");
    EXPECT_FALSE(order->isComplete);
    EXPECT_TRUE(Shown(dlg->aBt));

    UserData::Instance()->coin = 250;
    dlg->OnABtClick();
    // Answering only checks that the cost can be met and closes the question. The coins are taken
    // later, by the return button.
    EXPECT_TRUE(order->isComplete);
    Run(1.1);
    EXPECT_TRUE(Shown(dlg->returnBt));
    EXPECT_TRUE(Shown(dlg->videoDoubleBt));
    EXPECT_FALSE(Shown(dlg->videoAvoidBt));
    EXPECT_EQ(TextAt(dlg->transform(), "TalkBg/Text"), order->configData.answer);
    // The cost spent meanwhile: the result stays and nothing is paid.
    UserData::Instance()->coin = 150;
    // The cost is checked a second time here. With 150 coins left neither side of the exchange
    // happens, and the order stays until the return button succeeds.
    dlg->OnReturnBtClick();
    EXPECT_EQ(Model()->specialOrderInfoList.size(), 1u);
    EXPECT_EQ(UserData::Instance()->titanium, 0);
    EXPECT_TRUE(Shown(dlg->returnBt));

    UserData::Instance()->coin = 250;
    dlg->OnReturnBtClick();
    Frames(3);
    EXPECT_TRUE(Model()->specialOrderInfoList.empty());
    // 250 - 200 = 50: the cost is taken once, although it was checked at both the answer and the
    // return.
    EXPECT_EQ(UserData::Instance()->coin, 50);
    EXPECT_EQ(UserData::Instance()->titanium, 30);
    // The payout must not alter the order's own reward entry.
    EXPECT_EQ(order->configData.reward.front().count, 30);
}

TEST_F(SideOrderTest, TheAdsDoubleAGoodRewardOrWaiveABadCost) {
    SDKControl::Instance()->ad_mode = false;
    UserData::Instance()->technologyLevel = 3;
    UserData::Instance()->steelAccommodate = 100;
    // Both cases start with 100 coins, no steel, a cost of 100 coins and a reward of 5 steel. The
    // good result pays the cost and doubles the reward, 0 coins and 10 steel; the bad one keeps
    // its 100 coins and still gets the single 5.
    const struct {
        int32_t isGood;
        bool doubleAd;
        int32_t coinsAfter, steelAfter;
    } cases[] = {{1, true, 0, 10}, {0, false, 100, 5}};
    for (const auto& c : cases) {
        UserData::Instance()->coin = 100;
        UserData::Instance()->steel = 0;
        auto order = StandingSpecial({{0, 0, 100}}, {{2, 0, 5}}, c.isGood);
        SpecialOrderLayer* dlg = OpenSpecial(order);
        dlg->OnABtClick();
        Run(1.1);
        EXPECT_EQ(Shown(dlg->videoDoubleBt), c.doubleAd);
        EXPECT_EQ(Shown(dlg->videoAvoidBt), !c.doubleAd);
        if (c.doubleAd) dlg->OnVideoDoubleBtClick();
        else dlg->OnVideoAvoidBtClick();
        Run(1.2);
        EXPECT_TRUE(Model()->specialOrderInfoList.empty()) << c.isGood;
        EXPECT_EQ(UserData::Instance()->coin, c.coinsAfter) << c.isGood;
        EXPECT_EQ(UserData::Instance()->steel, c.steelAfter) << c.isGood;
        // The result decides the event name. The quotes in the search make the whole name match,
        // not just a part of a longer one.
        const std::string kind = c.isGood ? "Ad_CustomerReward_" : "Ad_CustomerAvoid_";
        for (const char* step : {"Show", "Click", "Complete"})
            EXPECT_TRUE(Logged("\"" + kind + step + "_Num\"")) << kind << step;
        // Gives the served customer time to leave before the next case places another.
        Run(10);
    }
}

TEST_F(SideOrderTest, AnswerAOnARowWithoutACostPassesAndAnswerBRefuses) {
    UserData::Instance()->technologyLevel = 3;
    UserData::Instance()->diamond = 0;
    // An empty cost list must count as affordable, so answer A is accepted with nothing to pay and
    // the reward of 10 diamonds still follows.
    auto free = StandingSpecial({}, {{1, 0, 10}}, 1);
    SpecialOrderLayer* dlg = OpenSpecial(free);
    dlg->OnABtClick();
    EXPECT_TRUE(free->isComplete);
    Run(1.1);
    dlg->OnReturnBtClick();
    Frames(3);
    EXPECT_EQ(UserData::Instance()->diamond, 10);
    Run(10);

    auto refused = StandingSpecial({{0, 0, 1}}, {{1, 0, 10}}, 1);
    dlg = OpenSpecial(refused);
    // Answer B takes effect without the return button: the order leaves the model at once, nothing
    // is paid or given, and its customer can still be found in the Refuse state.
    dlg->OnBBtClick();
    EXPECT_TRUE(refused->isRefuse);
    EXPECT_TRUE(Model()->specialOrderInfoList.empty());
    EXPECT_EQ(CustomerOf(refused.get())->mStateEnum, CustomerStateEnum::Refuse);
    // The 10 diamonds are those of the first order; the refused one adds none.
    EXPECT_EQ(UserData::Instance()->diamond, 10);
}

TEST_F(SideOrderTest, ASpecialMaterialsCellFromATemplateCarriesItsComponent) {
    // The component is given by class name only, so this fails if the name in the template no
    // longer resolves to SpecialMaterialsItem.
    auto prefab = engine::Prefab::Parse(
        R"({"root": {"name": "Material", "components": [{"class": "RectTransform"}, {"class": "SpecialMaterialsItem"}]}})",
        "test");
    ASSERT_TRUE(prefab);
    engine::GameObject* cell = engine::Instantiate(*prefab);
    EXPECT_NE(cell->GetComponent<SpecialMaterialsItem>(), nullptr);
    // The cell has been given no material to show, and running frames in that state must leave it
    // active.
    Frames(2);
    EXPECT_TRUE(cell->activeSelf());
}
