// The hall's visitors over the shipped hall template: the waypoint graph,
// the spawn timers, the four states with their timers, the purchase bubble
// holding a buyer, the walking agent's speed, and the strangers.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/exhibition/ExhibitionDlg.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/core/EventManager.h"
#include "game/exhibition/MyRVOAgent.h"
#include "game/exhibition/ShopErBuy.h"
#include "game/exhibition/ShopErFsm.h"
#include "game/exhibition/StrangerPersonMgr.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIEventKey.h"
#include "tests/game/exhibition/HallFixture.h"

using namespace game;

namespace visitor_test {

namespace fs = std::filesystem;

constexpr int32_t Dagger = 1100;
constexpr int32_t Knife = 1101;
constexpr int32_t Cannon = 1102;

class VisitorTest : public exhibition_test::HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        engine::Random::InitState(7);
        // The shipped hall (graph, entries, walk mesh), figures and bubbles.
        const fs::path from = fs::path(STATION_INSTALL_DIR) / "Resources", to = install / "Resources";
        const char* hall = "Prefabs/Scene/Architecture/ExhibitionHall.prefab.json";
        fs::copy_file(from / hall, to / hall, fs::copy_options::overwrite_existing);
        fs::create_directories(to / "Prefabs/Person");
        fs::copy(from / "Prefabs/Person", to / "Prefabs/Person", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* w : {"ShopErTalk", "ShopErBuy"}) {
            const std::string f = std::string("Prefabs/UI/Exhibition/ExhHeaderPrefab/") + w + ".prefab.json";
            fs::copy_file(from / f, to / f, fs::copy_options::overwrite_existing);
        }
    }

    void Timers(const std::vector<int32_t>& booths, float strollEvery, float buyEvery);

    static ShopErFsm* Fsm(ShopEr* v) { return v->GetComponent<ShopErFsm>(); }
    static ShopEr* Buyer(int32_t goods) {
        auto it = Hall0()->shopDic.find(goods);
        return it == Hall0()->shopDic.end() ? nullptr : it->second.get();
    }
    // A buyer sent straight to its sale point, there with its bubble.
    static ShopEr* BuyerAtTheBooth(int32_t booth, int32_t goods) {
        Hall0()->CreatBuyShopEr(booth);
        ShopEr* b = Buyer(goods);
        if (!b) return nullptr;
        Fsm(b)->Enter(EShopErState::Buy);
        auto* buy = Fsm(b)->State<ShopErBuyState>(EShopErState::Buy);
        if (!FramesUntil([buy] { return buy->isBuy; }, 3000)) return nullptr;
        return b;
    }
};

TEST_F(VisitorTest, TheGraphReadsAreasAndNeighboursAndTheWalkNeverGoesBack) {
    Station(1, 1, 1);
    ExhibitionMgr* hall = Hall0();
    ASSERT_EQ(hall->allPointData.size(), 9u);
    ASSERT_TRUE(hall->rightPoint && hall->leftPoint);
    EXPECT_EQ(hall->rightPoint->name(), "1");
    EXPECT_EQ(hall->leftPoint->name(), "9");
    // Areas by tag: booth 1 to 3 are indices 0 to 2.
    struct Area {
        const char* name;
        EArea area;
        int32_t index;
    };
    for (const Area& a : {Area{"1", EArea::None, -1}, Area{"2", EArea::Area2, 1}, Area{"3", EArea::Area3, 2},
                          Area{"4", EArea::BoothLink, -1}, Area{"5", EArea::Area1, 0}}) {
        const auto& p = hall->allPointData.at(a.name);
        EXPECT_EQ(p->GetArea(), a.area) << a.name;
        EXPECT_EQ(p->AreaIndex(), a.index) << a.name;
        EXPECT_TRUE(p->isUnlock) << a.name;
    }
    // World positions, beside the entries.
    EXPECT_EQ(hall->rightPoint->pos, glm::vec3(-113, 0, 74));
    const auto four = hall->allPointData.at("4");
    ASSERT_EQ(four->listPoint.size(), 4u);
    EXPECT_EQ(four->listPoint[2].first, "5");
    // Reading again keeps every record.
    hall->InitPathPoints(hall->hallTr.get());
    EXPECT_EQ(hall->allPointData.at("4"), four);
    EXPECT_EQ(four->listPoint.size(), 4u);

    // The stroll step: never the waypoint it came from, never a name without
    // a node; at a dead end back the way it came; with nothing open, none.
    auto node = [](const char* name, bool open) {
        auto p = std::make_shared<BoothPointData>(name);
        p->isUnlock = open;
        return p;
    };
    auto a = node("a", true), b = node("b", true), c = node("c", false), d = node("d", true);
    for (const auto& n : {b, c, d}) a->SetPoint(n);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a->GetPoint(b.get(), a.get()), d);
    auto end = node("end", true);
    end->SetPoint(a);
    EXPECT_EQ(end->GetPoint(a.get(), end.get()), a);
    auto shut = node("shut", true);
    shut->SetPoint(c);
    EXPECT_EQ(shut->GetPoint(nullptr, shut.get()), nullptr);
    // Nearest-neighbour queries: strictly nearer, the first on a tie.
    b->pos = {10, 0, 0};
    d->pos = {-10, 0, 0};
    c->pos = {0, 0, 50};
    EXPECT_EQ(a->GetNearPoint(*b), b);
    EXPECT_TRUE(a->CheckNearEnd({0, 0, 0}));
    EXPECT_FALSE(a->CheckNearEnd({8, 0, 0}));
}

// Spawns over 125 s with these booths showing goods: strollers and buyer
// attempts come on two timers the booths share.
void VisitorTest::Timers(const std::vector<int32_t>& booths, float strollEvery, float buyEvery) {
    Station(1, 1, 1);
    ExhibitionMgr* hall = Hall0();
    const int32_t goods[] = {Dagger, Knife, Cannon};
    for (int32_t b : booths) Display(b, goods[b], 1);
    std::vector<float> strolls, buys;
    int32_t index = hall->tempIndex;
    float buyTimer = 0, t = 0;
    const float dt = 0.05f;
    while (t < 125) {
        Frame(dt);
        t += dt;
        if (hall->tempIndex != index) strolls.push_back(t), index = hall->tempIndex;
        if (hall->canShowCouster < buyTimer) buys.push_back(t);
        buyTimer = hall->canShowCouster;
    }
    ASSERT_EQ(strolls.size(), static_cast<size_t>(125 / strollEvery));
    for (size_t i = 0; i < strolls.size(); ++i) EXPECT_NEAR(strolls[i], strollEvery * (i + 1), 0.3f) << i;
    ASSERT_EQ(buys.size(), static_cast<size_t>(125 / buyEvery));
    for (size_t i = 0; i < buys.size(); ++i) EXPECT_NEAR(buys[i], buyEvery * (i + 1), 0.3f) << i;
    // One buyer per goods at most, each for the goods it is filed under.
    EXPECT_FALSE(hall->shopDic.empty());
    EXPECT_LE(hall->shopDic.size(), booths.size());
    for (const auto& [id, b] : hall->shopDic)
        if (b) {
            EXPECT_EQ(b->GetGoodsId(), id);
        }
    // A level trip stops the spawning; the timers keep their values.
    hall->Clear();
    const float held = hall->canShowNormalCouster;
    Run(40, dt);
    EXPECT_EQ(hall->canShowNormalCouster, held);
    EXPECT_EQ(hall->tempIndex, index);
}

TEST_F(VisitorTest, OneBoothShowingGoodsBringsAStrollerEvery30sAndTriesABuyerEvery60s) { Timers({0}, 30, 60); }

TEST_F(VisitorTest, ThreeBoothsShowingGoodsBringAStrollerEvery10sAndTryABuyerEvery20s) { Timers({0, 1, 2}, 10, 20); }

TEST_F(VisitorTest, AStrollerLeavesAfterHalfItsStrollTalkingAndNeverWaits) {
    Station(1, 1, 1);
    Display(0, Dagger, 1);
    ExhibitionMgr* hall = Hall0();
    // Only this visitor walks.
    hall->isNeedShowShopEr = false;
    hall->CreateShopEr(0);
    ASSERT_EQ(hall->normalDic.size(), 1u);
    ShopEr* v = hall->normalDic.begin()->second.get();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->IsBuyCustomer);
    EXPECT_EQ(v->personIndex, hall->tempIndex);
    EXPECT_EQ(v->GetGoodsId(), Dagger);
    auto* stroll = Fsm(v)->State<ShopErStrollState>(EShopErState::Stroll);
    ASSERT_NE(stroll, nullptr);
    EXPECT_GE(stroll->strollCD, 60);
    EXPECT_LE(stroll->strollCD, 120);
    stroll->strollCD = 90;
    bool waited = false, talked = false;
    float t = 0;
    while (Fsm(v)->current == EShopErState::Stroll && t < 60) {
        Frame(0.05f);
        t += 0.05f;
        waited |= Fsm(v)->current == EShopErState::Wait;
        talked |= v->talkItem && !v->talkItem->labTips->text().empty();
    }
    EXPECT_NEAR(t, 45, 0.2f);
    EXPECT_EQ(Fsm(v)->current, EShopErState::Leave);
    EXPECT_FALSE(waited);
    EXPECT_TRUE(talked);
    EXPECT_FALSE(v->talkItem);
    // Out by the entry it came in, then back to the pool.
    const glm::vec3 origin = v->GetOriginPoint();
    ASSERT_TRUE(FramesUntil([hall] { return hall->normalDic.empty(); }, 3000));
    EXPECT_LE(glm::length(v->transform()->position() - origin), 1.01f);
    Frame();
    EXPECT_FALSE(v->gameObject()->activeSelf());

    // Taken again: its stroll time stays, the order record is new.
    auto* first = v->orderinfo.get();
    v->gameObject()->SetActive(true);
    v->Init({0, 0, 0}, hall->rightPoint, (*hall->boothInfos)[0], OrderCustomerEnum::Chicken);
    EXPECT_EQ(stroll->strollCD, 90);
    EXPECT_TRUE(v->isCanMove);
    EXPECT_NE(v->orderinfo.get(), first);
    EXPECT_EQ(v->orderinfo->favorable, 0);
    EXPECT_FALSE(v->orderinfo->isHasBargain);
    EXPECT_EQ(v->orderinfo->customerEnum, OrderCustomerEnum::Chicken);
}

TEST_F(VisitorTest, ABuyerHeldByThePurchaseDialogKeepsItsWaitStill) {
    Station(1, 1, 1);
    Display(0, Dagger, 1);
    ExhibitionMgr* hall = Hall0();
    ShopEr* b = BuyerAtTheBooth(0, Dagger);
    ASSERT_NE(b, nullptr);
    auto* buy = Fsm(b)->State<ShopErBuyState>(EShopErState::Buy);
    ASSERT_TRUE(b->buyItem);
    EXPECT_TRUE(hall->IsBuyCoustomer());
    EXPECT_LE(glm::length(b->CheckArrive()), 1.0f);
    Run(30, 0.05f);
    const float waited = buy->durTime;
    EXPECT_NEAR(waited, 30, 0.1f);
    // The bubble's tap holds the buyer and hides the bubble.
    b->buyItem->OnClick();
    EXPECT_FALSE(b->isCanMove);
    EXPECT_FALSE(b->buyItem->isVisible);
    EXPECT_FALSE(hall->IsBuyCoustomer());
    Run(100, 0.05f);
    EXPECT_EQ(Fsm(b)->current, EShopErState::Buy);
    EXPECT_EQ(buy->durTime, waited);
    // The dialog's close lets it wait out the rest of its minute.
    hall->ShopErMove(Dagger, true);
    EXPECT_TRUE(b->buyItem->isVisible);
    Run(29.5f, 0.05f);
    EXPECT_EQ(Fsm(b)->current, EShopErState::Buy);
    Run(1, 0.05f);
    EXPECT_EQ(Fsm(b)->current, EShopErState::Leave);
    EXPECT_FALSE(b->buyItem);
    engine::Log::ClearLines();
    ASSERT_TRUE(FramesUntil([hall] { return hall->shopDic.empty(); }, 3000));
    EXPECT_EQ(engine::Log::Count("销毁购买顾客"), 1u);
}

TEST_F(VisitorTest, OnlyARefusalOfItsOwnGoodsSendsABuyingBuyerAway) {
    Station(1, 1, 1);
    Display(0, Dagger, 1);
    ExhibitionMgr* hall = Hall0();
    hall->CreatBuyShopEr(0);
    ShopEr* b = Buyer(Dagger);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsBuyCustomer);
    EXPECT_EQ(b->personIndex, -1);
    // A second try for the same goods brings nobody.
    hall->CreatBuyShopEr(0);
    EXPECT_EQ(hall->shopDic.size(), 1u);
    // Still strolling: deaf to refusals.
    EventManager::Instance()->TriggerEvent(UIEventKey::RefuseShopEr, Dagger);
    EXPECT_EQ(Fsm(b)->current, EShopErState::Stroll);
    Fsm(b)->Enter(EShopErState::Buy);
    EventManager::Instance()->TriggerEvent(UIEventKey::RefuseShopEr, Knife);
    EXPECT_EQ(Fsm(b)->current, EShopErState::Buy);
    EventManager::Instance()->TriggerEvent(UIEventKey::RefuseShopEr, Dagger);
    EXPECT_EQ(Fsm(b)->current, EShopErState::Leave);
    // Out of Buy it hears no more.
    Fsm(b)->Enter(EShopErState::Stroll);
    EventManager::Instance()->TriggerEvent(UIEventKey::RefuseShopEr, Dagger);
    EXPECT_EQ(Fsm(b)->current, EShopErState::Stroll);
}

TEST_F(VisitorTest, ABuyerStrollsAndWaitsInTurnUntilItsStrollIsOver) {
    Station(1, 1, 1);
    Display(0, Dagger, 1);
    Hall0()->CreatBuyShopEr(0);
    ShopEr* b = Buyer(Dagger);
    ASSERT_NE(b, nullptr);
    auto* stroll = Fsm(b)->State<ShopErStrollState>(EShopErState::Stroll);
    stroll->strollCD = 70;
    std::vector<EShopErState> seen{Fsm(b)->current};
    float t = 0, strolled = 0;
    while (Fsm(b)->current != EShopErState::Buy && t < 200) {
        Frame(0.05f);
        t += 0.05f;
        if (Fsm(b)->current != seen.back()) seen.push_back(Fsm(b)->current);
        if (Fsm(b)->current == EShopErState::Stroll) strolled += 0.05f;
    }
    ASSERT_EQ(seen.back(), EShopErState::Buy);
    ASSERT_GE(seen.size(), 4u);
    for (size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_EQ(seen[i], i % 2 == 0 ? EShopErState::Stroll : EShopErState::Wait) << i;
    // Time waiting counts in neither stroll timer: allTime + durTime reaches
    // the stroll time with the last stroll's time counted twice.
    EXPECT_LT(strolled, 70);
}

TEST_F(VisitorTest, TheAgentSlowsDownOnlyWithinItsSlowdownDistance) {
    auto* agent = engine::GameObject::Create("walker")->AddComponent<MyRVOAgent>();
    agent->slowdownDistance = 0.5f;
    struct Case {
        float remaining, speed;
    };
    for (const Case& c : {Case{10, 3}, Case{0.5f, 3}, Case{0.25f, 1.5f}, Case{0, 0}})
        EXPECT_FLOAT_EQ(agent->WantedSpeed(c.remaining), c.speed) << c.remaining;
    // A new target stands the agent until the seeker answers.
    agent->isCanMove = true;
    agent->SetTarget({5, 0, 0});
    EXPECT_FALSE(agent->isCanMove);
    EXPECT_FALSE(agent->canSearchAgain);
    const float ahead = agent->nextRepath - engine::Time::time();
    EXPECT_GE(ahead, 0.5f);
    EXPECT_LE(ahead, 1.5f);
}

TEST_F(VisitorTest, StrangersCycleTheirIdlesOnceDistrictEightIsOpen) {
    auto* group = engine::GameObject::Create("TempCoustomer");
    for (int i = 0; i < 2; ++i) engine::GameObject::Create("Role")->transform()->SetParent(group->transform(), false);
    for (auto& info : UnlockDistrictData::Instance()->UnlockDistrictInfos)
        if (info.id == 8) info.status = 1;
    StrangerPersonMgr* mgr = StrangerPersonMgr::Instance();
    mgr->Init();
    for (engine::Transform* c : group->transform()->Children()) EXPECT_FALSE(c->gameObject()->activeSelf());
    mgr->InitPerson();
    auto* second = group->transform()->GetChild(1)->gameObject()->GetComponent<StrangerPerson>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->RoleId, 2);
    EXPECT_GE(second->targetTime, 5);
    EXPECT_LT(second->targetTime, 15);
    std::vector<StrangerAniType> seen;
    for (int i = 0; i < 5; ++i) {
        second->tempTime = second->targetTime + 0.01f;
        second->Update();
        seen.push_back(second->mStrangTyoe);
    }
    EXPECT_EQ(seen, (std::vector<StrangerAniType>{StrangerAniType::stand1, StrangerAniType::happy,
                                                   StrangerAniType::happy1, StrangerAniType::stand1,
                                                   StrangerAniType::happy}));
    // Lines by figure and animation; none for a figure without rows.
    const std::string line = mgr->RanadomWord(1, StrangerAniType::stand1);
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(mgr->RanadomWord(999, StrangerAniType::stand1), "");
}

TEST_F(VisitorTest, ADialogShownByNameIsTheOneItsClassFinds) {
    UIManager* manager = UIManager::Instance();
    manager->ShowLayerByName("NoticeDlg", std::string("你好"));
    ASSERT_TRUE(FramesUntil([manager] { return manager->GetLayer<NoticeDlg>() != nullptr; }));
    EXPECT_EQ(manager->GetLayerByName("NoticeDlg"), manager->GetLayer<NoticeDlg>());
    EXPECT_TRUE(manager->IsShowLayer<NoticeDlg>());
    // A class without a template is an error naming it, and nothing shows.
    engine::Log::ClearLines();
    manager->ShowLayerByName("NoSuchDlg");
    Frames(5);
    EXPECT_EQ(manager->GetLayerByName("NoSuchDlg"), nullptr);
    EXPECT_GE(engine::Log::Count("NoSuchDlg"), 1u);
}

TEST_F(VisitorTest, ABoothTakesATapOnlyOnceItShowedGoodsAndNotAfterADrag) {
    Station(1, 1, 1);
    ExhibitionMgr* hall = Hall0();
    BoothPoint* booth = (*hall->boothPoints)[1].get();
    auto release = [booth](float dx) {
        // The pointer's position reaches the input on the next frame.
        engine::Input::InjectPointerMove(100, 100);
        Frame();
        booth->OnMouseDown();
        engine::Input::InjectPointerMove(100 + dx, 100);
        Frame();
        booth->OnMouseUp();
        Frames(3);
    };
    auto shown = [this] { return UIManager::IsShowLayer(ui->GetLayer<ExhibitionDlg>()); };
    // Never showed goods: its "+" is the way in.
    release(0);
    EXPECT_FALSE(shown());
    Display(1, Knife, 1);
    // 6 px between press and release is a drag.
    release(6);
    EXPECT_FALSE(shown());
    hall->selectIndex = 0;
    release(5);
    EXPECT_TRUE(FramesUntil(shown));
    EXPECT_EQ(hall->selectIndex, 1);
}

TEST_F(VisitorTest, AVisitorWithNothingToSayOnItsGoodsShowsNoBubble) {
    Station(1, 1, 1);
    Display(0, Dagger, 1);
    ExhibitionMgr* hall = Hall0();
    hall->isNeedShowShopEr = false;
    hall->CreateShopEr(0);
    ShopEr* v = hall->normalDic.begin()->second.get();
    // Goods of a type the remarks do not cover.
    auto silent = std::make_shared<GoodsConfigData>(*v->orderinfo->cfg);
    silent->type = 99;
    v->orderinfo->cfg = silent;
    Fsm(v)->Enter(EShopErState::Stroll);
    Run(12, 0.05f);
    EXPECT_FALSE(v->talkItem);
    EXPECT_EQ(ShopTalkManger::Instance()->TalkAward(99), "");
    EXPECT_FALSE(ShopTalkManger::Instance()->TalkAward(2).empty());
}

}  // namespace visitor_test
