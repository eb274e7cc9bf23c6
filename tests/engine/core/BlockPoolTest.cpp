#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Clone.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct PoolFixture : ::testing::Test {
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }
};

#if !defined(__SANITIZE_ADDRESS__)
// Sizes no engine class has, so the test owns its size classes.
constexpr size_t kOdd = 1000;
constexpr size_t kOther = 984;

TEST_F(PoolFixture, BlocksAreReusedAndAllFreeStartsOverInMakingOrder) {
    std::vector<void*> made;
    for (int i = 0; i < 200; ++i) made.push_back(detail::PoolAllocate(kOdd));  // more than one chunk
    EXPECT_EQ(std::set<void*>(made.begin(), made.end()).size(), made.size());
    for (void* p : made) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // A freed block is the next one handed out while others still live.
    detail::PoolFree(made[7], kOdd);
    EXPECT_EQ(detail::PoolAllocate(kOdd), made[7]);
    // Freed in a scattered order, all of them: the next ones come in the
    // order the first ones were made, not the order they went.
    for (size_t i = 0; i < made.size(); i += 2) detail::PoolFree(made[i], kOdd);
    for (size_t i = 1; i < made.size(); i += 2) detail::PoolFree(made[i], kOdd);
    for (size_t i = 0; i < made.size(); ++i) {
        void* p = detail::PoolAllocate(kOdd);
        EXPECT_EQ(p, made[i]) << i;
    }
    for (void* p : made) detail::PoolFree(p, kOdd);
}

TEST_F(PoolFixture, LargeBlocksAndOtherThreadsStrayBlocksStayOutOfThePool) {
    void* big = detail::PoolAllocate(64 * 1024);
    ASSERT_TRUE(big);
    detail::PoolFree(big, 64 * 1024);
    // A block freed on another thread is never handed out again here, and
    // the blocks that still live here are not taken for free.
    void* kept = detail::PoolAllocate(kOther);
    void* stray = detail::PoolAllocate(kOther);
    std::thread([stray] { detail::PoolFree(stray, kOther); }).join();
    detail::PoolFree(kept, kOther);
    std::vector<void*> next;
    for (int i = 0; i < 80; ++i) next.push_back(detail::PoolAllocate(kOther));
    for (void* p : next) EXPECT_NE(p, stray);
    for (void* p : next) detail::PoolFree(p, kOther);
}
#endif

// Objects whose memory is handed out again are new objects: handles to the
// old ones read as null, and a copy made in reused memory is whole.
TEST_F(PoolFixture, AnObjectInReusedMemoryIsANewObject) {
    GameObject* first = GameObject::Create("First");
    first->transform()->SetLocalPosition({1, 2, 3});
    Ref<GameObject> old(first);
    Ref<Transform> oldTransform(first->transform());
    Object::DestroyImmediate(first);
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldTransform);
    GameObject* second = GameObject::Create("Second");
    EXPECT_FALSE(old);
    EXPECT_NE(old.get(), second);
    EXPECT_EQ(second->transform()->localPosition(), glm::vec3(0.0f));
    for (int round = 0; round < 3; ++round) {
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetLocalPosition({4, 5, 6});
        for (int i = 0; i < 50; ++i) GameObject::CreateUnder("Child" + std::to_string(i), parent->transform());
        GameObject* copy = Clone(parent);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->name(), "Parent(Clone)");
        ASSERT_EQ(copy->transform()->childCount(), 50);
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(copy->transform()->GetChild(i)->gameObject()->name(), "Child" + std::to_string(i));
        EXPECT_EQ(copy->transform()->localPosition(), glm::vec3(4, 5, 6));
        World::Get().Reset();
    }
}

}  // namespace
