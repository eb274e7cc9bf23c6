/*
 * Checks how objects travel between callers and the pool under a string sign: GetItem hands out
 * the one that has waited longest or calls the maker, and PushItem puts one back once its delay
 * ends. A push takes effect in a later frame, so the tests run frames or time before they look at
 * the pool. The fixture counts the maker's calls, which tells a reused object from a new one. The
 * later tests destroy objects while they are pooled and check that the queue keeps its order.
 */
#include "CoreTestUtil.h"

#include <algorithm>
#include <vector>

#include "game/core/PoolManager.h"

using namespace game;
using engine::GameObject;

namespace {

class Pools : public core_test::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        pool = PoolManager::Instance();
    }
    PoolManager* pool = nullptr;
    int made = 0;
    // One counter both numbers the names and tells how often the pool had to make an object.
    PoolManager::Handler maker = [this] { return GameObject::Create("made" + std::to_string(made++)); };
};

}  // namespace

TEST_F(Pools, ASignNeverUsedCallsTheMaker) {
    GameObject* go = pool->GetItem("Level_up", maker);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(Pools, ObjectsComeBackInTheOrderTheyWerePushed) {
    GameObject* a = pool->GetItem("fx", maker);
    // Both are taken before either is pushed, so the pool has to make two objects.
    GameObject* b = pool->GetItem("fx", maker);
    ASSERT_TRUE(a && b);
    pool->PushItem("fx", a);
    pool->PushItem("fx", b);
    // Lets the pushes finish. Before this frame the objects are not yet in the pool.
    Frames(1);
    EXPECT_FALSE(a->activeSelf());
    // First in, first out: a stack would hand back b here.
    EXPECT_EQ(pool->GetItem("fx", maker), a);
    EXPECT_EQ(pool->GetItem("fx", maker), b);
    EXPECT_EQ(made, 2);
}

TEST_F(Pools, PushingTwiceBeforeTheDelayEndsPoolsTheObjectOnce) {
    GameObject* a = pool->GetItem("fx", maker);
    ASSERT_TRUE(a);
    pool->PushItem("fx", a, 1);
    // Both pushes are pending when the delay ends, and the second must find the object already
    // pooled. A double entry would hand one object to two callers.
    pool->PushItem("fx", a, 1);
    Run(1.2);
    ASSERT_NE(pool->Pooled("fx"), nullptr);
    EXPECT_EQ(pool->Pooled("fx")->size(), 1u);
}

TEST_F(Pools, AnObjectStaysActiveAndInPlaceUntilItsDelayEnds) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = pool->GetItem("fx", maker);
    ASSERT_TRUE(a);
    a->transform()->SetParent(parent->transform());
    pool->PushItem("fx", a, 1);
    Run(0.5);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    // This call makes a second object, which stays out of the pool.
    EXPECT_NE(pool->GetItem("fx", maker), a);  // not in the pool yet
    // 0.5 + 0.6 = 1.1 s, just past the delay of 1 s. The object is then switched off and taken
    // from its parent.
    Run(0.6);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(Pools, ADestroyedPooledObjectIsReplacedThroughTheMaker) {
    GameObject* a = pool->GetItem("fx", maker);
    pool->PushItem("fx", a);
    Frames(1);
    // The pool still has an entry for the object, so GetItem has to notice that it is dead.
    engine::Object::DestroyImmediate(a);
    GameObject* b = pool->GetItem("fx", maker);
    ASSERT_NE(b, nullptr);
    // The count is the proof here, since a new object may get the old one's address.
    EXPECT_EQ(made, 2);
    pool->PushItem("fx", nullptr);  // ignored
    // Nothing is pooled at this point, so the maker is called and its null is passed on as it is.
    EXPECT_EQ(pool->GetItem("fx", [] { return static_cast<GameObject*>(nullptr); }), nullptr);
}

TEST_F(Pools, AnObjectTakenAndReturnedAgainOrMadeWhereADestroyedOneWasIsPooled) {
    GameObject* a = pool->GetItem("fx", maker);
    ASSERT_TRUE(a);
    // Out, back, out and back again: pooled once each time.
    for (int round = 0; round < 3; ++round) {
        // Any mark that keeps an object from being pooled twice must be cleared when it is taken,
        // or the second round would find the pool empty.
        pool->PushItem("fx", a);
        Frames(1);
        ASSERT_EQ(pool->Pooled("fx")->size(), 1u);
        EXPECT_EQ(pool->GetItem("fx", maker), a);
        EXPECT_TRUE(pool->Pooled("fx")->empty());
    }
    // Destroyed while pooled, then new objects (perhaps at the same address)
    // go back behind the dead one and come out in order.
    pool->PushItem("fx", a);
    Frames(1);
    engine::Object::DestroyImmediate(a);
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 4; ++i) fresh.push_back(GameObject::Create("fresh" + std::to_string(i)));
    for (GameObject* go : fresh) pool->PushItem("fx", go);
    Frames(1);
    // One dead entry and four fresh ones: the dead one keeps its place until its turn, and no
    // fresh object is mistaken for it.
    EXPECT_EQ(pool->Pooled("fx")->size(), 5u);
    GameObject* replaced = pool->GetItem("fx", maker);  // the dead one's turn
    // One call made the first object and one made this replacement. The dead entry is replaced
    // through the maker instead of being skipped in favour of the next in the queue.
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(std::find(fresh.begin(), fresh.end(), replaced) == fresh.end());
    for (GameObject* go : fresh) EXPECT_EQ(pool->GetItem("fx", maker), go);
    EXPECT_TRUE(pool->Pooled("fx")->empty());
}
