// The front desk's dispatch: one capacity for the three kinds, the main line,
// the weighted random rows, and the customers rebuilt from a save.

#include "DeskFixture.h"

#include <array>

#include "engine/core/Random.h"

using namespace game;
using desk_test::DeskFixture;

namespace {

class OrderDispatchTest : public DeskFixture {};

}  // namespace

// The test never calls Desk, so even with dispatch switched on, 30 s of running must leave both
// the order count and the customer dictionary at zero.
TEST_F(OrderDispatchTest, ANewGameWithoutACounterGetsNoCustomerWhateverTheCountdowns) {
    Manager()->IsStartAddOrder = true;
    Run(30);
    EXPECT_EQ(Model()->TotalOrderNum(), 0);
    EXPECT_TRUE(Persons()->customerDict.empty());
}

TEST_F(OrderDispatchTest, MainLineComesInFileOrderOneAtATimeThenRandomRowsFillTheDesk) {
    Desk(3, 2);
    Manager()->IsStartAddOrder = true;
    // Desk(3, 2) means three places and 2 s between checks. The first order is due within 1.05 s,
    // and the 4.1 s run below spans two more checks, which fills the desk.
    Run(1.05);
    ASSERT_EQ(Model()->offlineOrderList.size(), 1u);
    EXPECT_EQ(Model()->offlineOrderList[0]->configData.id, Manager()->mainlineOrderDataArr[0]->id);
    // The main-line order is open: the next checks draw random rows.
    Run(4.1);
    ASSERT_EQ(Model()->offlineOrderList.size(), 3u);
    for (size_t i = 1; i < 3; ++i) EXPECT_EQ(Model()->offlineOrderList[i]->configData.orderMode, 1);
    // Each order has its own spot.
    EXPECT_NE(Model()->offlineOrderList[1]->deskPosIdx, Model()->offlineOrderList[2]->deskPosIdx);

    // Completing the main-line order opens the next row at the next due check.
    auto first = Model()->offlineOrderList[0];
    Manager()->CompleteOfflineOrder(first);
    EXPECT_EQ(Model()->mainlineOrderIdx, 1);
    EXPECT_TRUE(first->isComplete);
    Run(2.1);
    // The search goes by orderMode, 0 for the main line and 1 for a random row, so it does not
    // depend on where the list puts the new order.
    auto it = std::find_if(Model()->offlineOrderList.begin(), Model()->offlineOrderList.end(),
                           [](const auto& o) { return o->configData.orderMode == 0; });
    ASSERT_NE(it, Model()->offlineOrderList.end());
    EXPECT_EQ((*it)->configData.id, Manager()->mainlineOrderDataArr[1]->id);
}

TEST_F(OrderDispatchTest, AFreedPlaceGoesToTheDueSpecialOrderBeforeTheCommonCheck) {
    // Level 2 holds special orders back, so common orders take all three places first.
    UserData::Instance()->technologyLevel = 2;
    Desk(3, 0.5f);
    Manager()->IsStartAddOrder = true;
    Run(3);
    ASSERT_EQ(Model()->offlineOrderList.size(), 3u);
    // The special order falls due while the desk is full; its countdown waits.
    UserData::Instance()->technologyLevel = 3;
    // With no free place the special countdown runs out but is not reloaded. It stays at or below
    // 0, which keeps the order due.
    Run(2);
    EXPECT_TRUE(Model()->specialOrderInfoList.empty());
    EXPECT_LE(Manager()->specialOrderManager->dispatchTime, 0);

    Manager()->CompleteOfflineOrder(Model()->offlineOrderList[1]);
    // A single frame is enough: the freed place goes to the waiting special order, giving 1
    // special and 2 common. Only then does the countdown return to TotalTime.
    Frame();
    EXPECT_EQ(Model()->specialOrderInfoList.size(), 1u);
    EXPECT_EQ(Model()->offlineOrderList.size(), 2u);
    EXPECT_EQ(Model()->TotalOrderNum(), 3);
    EXPECT_FLOAT_EQ(Manager()->specialOrderManager->dispatchTime, SpecialOrderManager::TotalTime);
}

// Weights 5, 0, 5 give running totals 5, 5, 10. Draw 4 is below the first total and picks index 0;
// draw 5 is not below either 5, so it passes the zero weight and picks index 2.
TEST_F(OrderDispatchTest, WeightedDrawTakesTheFirstRunningTotalAboveTheDrawAndNeverAZeroWeight) {
    const std::vector<int32_t> weights{5, 0, 5};
    for (int32_t draw = 0; draw < 10; ++draw) EXPECT_EQ(OrderManager::PickByWeight(weights, draw), draw < 5 ? 0 : 2) << draw;
    EXPECT_EQ(OrderManager::PickByWeight({0, 0}, 0), -1);

    // Over many seeded draws the two weighted rows come about evenly.
    auto rows = Manager()->randomOrderDataArr;
    // The local list is a copy that still holds the rows, so rows[0] can serve as the pattern
    // after the clear.
    Manager()->randomOrderDataArr.clear();
    for (int32_t i = 0; i < 3; ++i) {
        auto row = std::make_shared<OrderConfigData>(*rows[0]);
        row->id = 900 + i;
        row->weight = weights[static_cast<size_t>(i)];
        // A wide level range keeps eligibility out of the result, leaving the weight to decide.
        row->scienceLevel = {1, 10};
        Manager()->randomOrderDataArr.push_back(row);
    }
    // A fixed seed makes the counts repeatable. Each weighted row expects 2000 * 5 / 10 = 1000
    // draws, and the margin of 100 is more than four standard deviations.
    engine::Random::InitState(24);
    std::array<int32_t, 3> seen{};
    for (int32_t i = 0; i < 2000; ++i) ++seen[static_cast<size_t>(Manager()->GetRandomOrderConfigData()->id - 900)];
    EXPECT_EQ(seen[1], 0);
    EXPECT_NEAR(seen[0], 1000, 100);
    EXPECT_NEAR(seen[2], 1000, 100);
    // Weights that add up to nothing draw no row.
    for (auto& row : Manager()->randomOrderDataArr) row->weight = 0;
    EXPECT_EQ(Manager()->GetRandomOrderConfigData(), nullptr);
}

// Only the two ends of scienceLevel count: {2, 9, 5} means levels 2 to 5 and the 9 is ignored,
// while {3} is both ends at once and admits level 3 alone.
TEST_F(OrderDispatchTest, ARandomRowIsEligibleFromItsFirstToItsLastLevel) {
    auto row = std::make_shared<OrderConfigData>(*Manager()->randomOrderDataArr[0]);
    // As the sole row with a positive weight it is drawn whenever its level allows, so a null
    // result can only mean it was not eligible.
    row->weight = 1;
    Manager()->randomOrderDataArr = {row};
    const struct {
        std::vector<int32_t> levels;
        int32_t tech;
        bool eligible;
    } cases[] = {{{3}, 3, true}, {{3}, 4, false}, {{3}, 2, false},   {{2, 9, 5}, 2, true},
                 {{2, 9, 5}, 5, true}, {{2, 9, 5}, 6, false}, {{2, 9, 5}, 1, false}};
    for (const auto& c : cases) {
        row->scienceLevel = c.levels;
        UserData::Instance()->technologyLevel = c.tech;
        EXPECT_EQ(Manager()->GetRandomOrderConfigData() != nullptr, c.eligible) << c.levels.size() << " at " << c.tech;
    }
}

TEST_F(OrderDispatchTest, TheDeskNeverHoldsMoreThanEightOrdersWhateverItsCapacity) {
    // A capacity of 12 exceeds the eight standing spots, so the spots set the limit.
    Desk(12, 0);
    Manager()->IsStartAddOrder = true;
    Run(3);
    EXPECT_EQ(Model()->TotalOrderNum(), 8);
    std::vector<int32_t> spots;
    for (const auto& o : Model()->offlineOrderList) spots.push_back(o->deskPosIdx);
    // The spots are sorted because the order in which they are handed out is not part of the rule.
    std::sort(spots.begin(), spots.end());
    EXPECT_EQ(spots, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // A completed order's customer keeps its spot while it walks out: no ninth customer shares one.
    Manager()->CompleteOfflineOrder(Model()->offlineOrderList.back());
    // The count stays at 7 while the served customer still holds its spot. The 30 s run then gives
    // it time to leave and a new order time to take the place.
    Frames(3);
    EXPECT_EQ(Model()->TotalOrderNum(), 7);
    Run(30);
    EXPECT_EQ(Model()->TotalOrderNum(), 8);
    spots.clear();
    for (const auto& o : Model()->offlineOrderList) spots.push_back(o->deskPosIdx);
    std::sort(spots.begin(), spots.end());
    // std::unique only finds equal neighbours, hence the sort before it; returning the end means
    // no spot is used twice.
    EXPECT_EQ(std::unique(spots.begin(), spots.end()), spots.end());
}

TEST_F(OrderDispatchTest, SavedOrdersStandAtTheirSpotsAtOnceAndClosedOnesAreDroppedUnpaid) {
    // The argument is the desk spot: this order is expected at GetStandPos(3) below.
    auto open = CommonOrder(3);
    auto refused = CommonOrder(1);
    refused->isRefuse = true;
    auto answered = std::make_shared<SpecialOrderInfo>();
    answered->orderEnum = OrderEnum::SpecialOrder;
    answered->isComplete = true;
    answered->deskPosIdx = 2;
    Model()->offlineOrderList = {open, refused};
    Model()->specialOrderInfoList = {answered};
    const int32_t coins = UserData::Instance()->coin;

    // No frame runs between this call and the checks, so the customer has to be placed at its spot
    // directly instead of walking there.
    Manager()->ShowAllOrdersInScene();
    EXPECT_EQ(Model()->offlineOrderList.size(), 1u);
    EXPECT_TRUE(Model()->specialOrderInfoList.empty());
    EXPECT_EQ(CustomerOf(refused.get()), nullptr);
    EXPECT_EQ(CustomerOf(answered.get()), nullptr);
    BaseCustomer* c = CustomerOf(open.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(open->isArriveDesk);
    EXPECT_EQ(c->mStateEnum, CustomerStateEnum::Stand);
    EXPECT_LT(Flat(c->transform()->position(), PersonManager::GetStandPos(3)), 0.3f);
    // A dot product above 0.95 allows the customer to face about 18 degrees away from the desk's
    // look point.
    EXPECT_GT(glm::dot(c->transform()->forward(), glm::normalize(PersonManager::GetDeskLookPos() - c->transform()->position())), 0.95f);
    ASSERT_NE(c->headerBubble.get(), nullptr);
    EXPECT_EQ(UserData::Instance()->coin, coins);

    // Leaving for a level takes the customers and keeps the orders.
    Manager()->ClearImmediately();
    // The used spots must be emptied along with the customers, or the kept orders would find their
    // places taken when they are shown again.
    EXPECT_TRUE(Persons()->customerDict.empty());
    EXPECT_TRUE(Persons()->usedDeskPosIdxList.empty());
    EXPECT_EQ(Model()->offlineOrderList.size(), 1u);
}
