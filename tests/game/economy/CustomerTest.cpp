// Desk customers on the walk mesh: the walk in and out, patience and moods,
// bubbles, taps, and pooling by figure.

#include "DeskFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/economy/CounterManManager.h"
#include "game/economy/OfflineOrderLayer.h"
#include "game/core/PoolManager.h"
#include "game/economy/WarehouseMgr.h"

using namespace game;
using desk_test::DeskFixture;

namespace {

// Both helpers answer with an empty value when the part they look for is missing, so an absent
// animator or bubble shows up as a failed expectation and not as a null dereference.
class CustomerTest : public DeskFixture {
protected:
    // The name comes from layer 0 of the animator. The customer itself must not be null, because
    // its animator handle is read before any check.
    static std::string StateOf(BaseCustomer* c) {
        auto* a = c->animator.get();
        return a ? a->GetCurrentAnimatorStateInfo(0).name : "";
    }
    // Gives null when there is no bubble yet, no such node or no image on it, so a test asserts
    // the result before reading the colour.
    static engine::Image* BubbleBg(BaseCustomer* c) {
        engine::Transform* t = c->headerBubble.get() ? c->headerBubble->transform()->Find("Order/Bg") : nullptr;
        return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
    }
};

}  // namespace

TEST_F(CustomerTest, AShipOrdersCustomerComesFromTheLandingOverTheLinkAndLeavesThereHappy) {
    // Spot 2 with order object 1. Walk creates the customer with the walking flag set, so it
    // begins at the ship-off position and has to reach the desk on its own.
    auto order = Walk(CommonOrder(2, 1));
    BaseCustomer* c = CustomerOf(order.get());
    ASSERT_NE(c, nullptr);
    // The object is remembered apart from the component, because the component is gone once the
    // customer has left while the object lives on in the pool.
    engine::GameObject* figure = c->gameObject();
    EXPECT_LT(Flat(figure->transform()->position(), PersonManager::GetShipOffPos()), 0.3f);
    Frames(2);
    EXPECT_EQ(c->mStateEnum, CustomerStateEnum::Moving);
    EXPECT_EQ(StateOf(c), "walk");
    EXPECT_EQ(c->headerBubble.get(), nullptr);
    // The landing joins the desk floor over a link, crossed after a short pause.
    bool crossed = false;
    // The limit of 40 s of game time turns a customer that never arrives into a failed assert
    // below instead of an endless loop.
    const double until = engine::Time::timeAsDouble() + 40;
    while (!order->isArriveDesk && engine::Time::timeAsDouble() < until) {
        Frame();
        // The link flag holds just while the agent is crossing, so it is sampled after each frame
        // and latched. Reading it after the arrival would miss the crossing.
        crossed = crossed || c->richAI->isOnOffMeshLink();
    }
    ASSERT_TRUE(order->isArriveDesk);
    EXPECT_TRUE(crossed);
    EXPECT_LT(Flat(figure->transform()->position(), PersonManager::GetStandPos(2)), 0.3f);
    EXPECT_EQ(c->mStateEnum, CustomerStateEnum::Stand);
    ASSERT_NE(c->headerBubble.get(), nullptr);

    // Completing the order does not remove the customer at once: it cheers on the spot, and within
    // the next 2 s starts to walk out.
    Manager()->CompleteOfflineOrder(order);
    EXPECT_EQ(c->mStateEnum, CustomerStateEnum::Happy);
    EXPECT_EQ(StateOf(c), "happy");
    // It keeps its spot until it is out of the scene.
    Run(2);
    EXPECT_EQ(c->mStateEnum, CustomerStateEnum::Moving);
    // Spot 2 must still be listed as used during the walk out. The list is expected to be empty
    // once the customer is gone.
    EXPECT_NE(std::find(Persons()->usedDeskPosIdxList.begin(), Persons()->usedDeskPosIdxList.end(), 2),
              Persons()->usedDeskPosIdxList.end());
    // The walk out ends when the person manager no longer has a customer for this order, again
    // with a 40 s limit.
    const double end = engine::Time::timeAsDouble() + 40;
    while (CustomerOf(order.get()) && engine::Time::timeAsDouble() < end) Frame();
    EXPECT_EQ(CustomerOf(order.get()), nullptr);
    Frames(2);
    EXPECT_LT(Flat(figure->transform()->position(), PersonManager::GetShipOffPos()), 0.3f);
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_EQ(figure->GetComponent<BaseCustomer>(), nullptr);
    EXPECT_TRUE(Persons()->usedDeskPosIdxList.empty());
    const auto* pooled = PoolManager::Instance()->Pooled("ChickenCustomer");
    ASSERT_NE(pooled, nullptr);
    ASSERT_EQ(pooled->size(), 1u);
    // Compares addresses, so the pool must hold this very object and not a copy of it.
    EXPECT_EQ((*pooled)[0].get(), figure);

    // The same figure comes back for the next order of any kind, with that kind's component.
    auto special = std::make_shared<SpecialOrderInfo>();
    special->orderEnum = OrderEnum::SpecialOrder;
    special->customerEnum = OrderCustomerEnum::Chicken;
    Model()->specialOrderInfoList.push_back(special);
    Persons()->CreatCustomer(special, false);
    // Looking up by base type and by derived type must give the same component. If the one from
    // the earlier order were still attached, the base lookup could return that instead.
    EXPECT_EQ(figure->GetComponent<BaseCustomer>(), figure->GetComponent<SpecialCustomer>());
    EXPECT_NE(figure->GetComponent<SpecialCustomer>(), nullptr);
}

TEST_F(CustomerTest, AtLevelTwelvePatienceIsTwoToThreeMinutesAndOnlyShowsAMood) {
    UserData::Instance()->technologyLevel = 12;
    // A fixed seed makes the eight patience rolls the same on each run.
    engine::Random::InitState(7);
    std::vector<std::shared_ptr<OrderInfo>> orders;
    for (int32_t spot = 0; spot < 8; ++spot) {
        orders.push_back(CommonOrder(spot));
        Model()->offlineOrderList.push_back(orders.back());
        Persons()->CreatCustomer(orders.back(), false);
        const float patience = CustomerOf(orders.back().get())->standTotalTime;
        EXPECT_GE(patience, 120) << spot;
        // The rolls are whole seconds, from 120 up to and including 179.
        EXPECT_LE(patience, 179) << spot;
        EXPECT_EQ(patience, std::floor(patience));
    }
    BaseCustomer* c = CustomerOf(orders[0].get());
    // Cutting patience to 5 s and running 5.05 s stops just after it runs out, while the mood is
    // still showing.
    c->standTotalTime = 5;
    Run(5.05);
    EXPECT_EQ(c->mStateEnum, CustomerStateEnum::LongTime);
    EXPECT_EQ(StateOf(c), "upset");
    // A tap while it shows its mood does nothing.
    c->headerBubble->GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_FALSE(ui->IsShowLayer<OfflineOrderLayer>());
    Run(1.6);
    EXPECT_EQ(c->mStateEnum, CustomerStateEnum::Stand);
    EXPECT_EQ(StateOf(c), "stand");
    // About 67 s have now passed in total. The other seven have at least 120 s of patience, so
    // just this customer has run out, and neither it nor its order may be lost for that.
    Run(60);
    EXPECT_EQ(CustomerOf(orders[0].get()), c);
    EXPECT_EQ(Model()->offlineOrderList.size(), 8u);
}

TEST_F(CustomerTest, TheBubbleTurnsGreenOnceTheGoodsAreHeldAndItsLinesFallBackToNothingToSay) {
    WarehouseMgr::Instance()->Init();
    auto order = CommonOrder(0, 0, 2);
    Model()->offlineOrderList.push_back(order);
    Persons()->CreatCustomer(order, false);
    BaseCustomer* c = CustomerOf(order.get());
    ASSERT_NE(BubbleBg(c), nullptr);
    const engine::Color pink(1, 148 / 255.0f, 1);
    const engine::Color green(32 / 255.0f, 1, 31 / 255.0f);
    EXPECT_EQ(BubbleBg(c)->color(), pink);
    // The arrow shows for the first two main-line orders.
    EXPECT_TRUE(c->headerBubble->transform()->Find("Order/ArrowImg")->gameObject()->activeSelf());
    ASSERT_TRUE(WarehouseMgr::Instance()->AddGoodsItem(1100, 1, 2));
    // The colour is read with no frame in between, so the bubble has to recolour itself while the
    // event is being triggered.
    EventManager::Instance()->TriggerEvent("UpdateRes");
    EXPECT_EQ(BubbleBg(c)->color(), green);

    // Lines come from the rows of the bubble kind for every customer or this kind only.
    EXPECT_NE(c->GetRandomTalk(CustomerBubbleEnum::Happy), "无话可说");
    auto db = ConfigManager::Instance().GetDatabase<CustomerBubbleTextConfigDatabase>();
    // Moving the type 1 rows to type 9 leaves the happy bubble without a line to pick. The rows
    // are reached through pointers, so this edits the loaded table itself.
    for (const auto& row : db->GetAllDataList())
        if (row->type == 1) row->type = 9;
    EXPECT_EQ(c->GetRandomTalk(CustomerBubbleEnum::Happy), "无话可说");
}

TEST_F(CustomerTest, CustomersServedAsTheyArriveAllWalkOutAndTheDeskKeepsFilling) {
    // Room for eight customers and no wait between dispatches, so the desk is kept as busy as the
    // manager allows.
    Desk(8, 0);
    Manager()->IsStartAddOrder = true;
    int32_t served = 0;
    // 3600 frames of 1/60 s make one minute of game time.
    for (int32_t frame = 0; frame < 60 * 60; ++frame) {
        Frame(1.0f / 60);
        // Counts down because completing an order may take it off the list, and a removal at i
        // leaves the lower indices where they were.
        for (size_t i = Model()->offlineOrderList.size(); i-- > 0;)
            if (Model()->offlineOrderList[i]->isArriveDesk) {
                Manager()->CompleteOfflineOrder(Model()->offlineOrderList[i]);
                ++served;
            }
    }
    // A customer whose order is complete may still be cheering or walking, but one that is back to
    // standing would block its spot for good.
    for (const auto& [order, customer] : Persons()->customerDict) {
        ASSERT_NE(customer.get(), nullptr);
        if (order->isComplete) {
            EXPECT_NE(customer->mStateEnum, CustomerStateEnum::Stand)
                << static_cast<int32_t>(order->orderEnum) << " at " << order->deskPosIdx;
        }
    }
    // More than 40 served over eight spots means that a spot was refilled about five times on
    // average.
    EXPECT_GT(served, 40);
}

TEST_F(CustomerTest, TheClerkCheersThenStandsFourSecondsAfterEachCheer) {
    auto* clerk = engine::World::Get().FindObjectOfType<CounterMan>();
    ASSERT_NE(clerk, nullptr);
    auto* ani = clerk->gameObject()->GetComponent<engine::Animator>();
    auto state = [ani] { return ani->GetCurrentAnimatorStateInfo(0).name; };
    CounterManManager* desk = CounterManManager::Instance();
    desk->PlayTalk();
    Frame();
    EXPECT_EQ(state(), "juqing6");
    desk->PlayHappy();
    // The second cheer comes 2 s after the first, so that their two returns to standing fall due
    // at different times.
    Run(2);
    desk->PlayHappy();
    Frame();
    EXPECT_EQ(state(), "juqing4");
    // The first cheer is now a little over 4 s old and the second about 2.1 s. The clerk already
    // stands, so a new cheer does not put off the return of the one before.
    Run(2.1);
    EXPECT_EQ(state(), "stand");
    desk->PlayTalk();
    // The second cheer's own return falls due about 4 s after it, during this run, and cuts the
    // talk short.
    Run(2);
    EXPECT_EQ(state(), "stand");
}
