/*
 * Checks the game's small helpers against tables of edge cases: comparing versions, wrapping
 * numbers, sampling curves, shuffling, finding children, file access, two-key lookup, goods
 * records and looping tweens. Tests that create game objects or read the log run on the shared
 * core fixture, and the pure ones run without it. The table loops stream their input into the
 * failure message, because the line number alone would not tell which row failed.
 */
#include "CoreTestUtil.h"

#include <filesystem>
#include <unistd.h>

#include "game/core/GameUtility.h"
#include "game/core/GoodsInfo.h"
#include "game/core/MultiKeyDictionary.h"
#include "game/core/Tool.h"

using namespace game;
using engine::GameObject;
using engine::Log;

namespace {
using Utilities = core_test::CoreFixture;
}  // namespace

TEST(UtilityTest, CompareVersionTellsWhetherTheTargetIsNewer) {
    struct Case {
        const char* source;
        const char* target;
        int32_t result;
    };
    // The result is seen from the target: 1 when it is newer, -1 when it is older. Parts compare
    // as numbers, so 10 beats 2 in the first row. A part that is absent counts as 0, which makes
    // 1.0 equal to 1, and so does the non-numeric "x".
    const Case cases[] = {{"1.2", "1.10", 1}, {"1.0", "1", 0}, {"2.0.1", "2.0", -1},
                          {"", "", 0},        {"1.x", "1.0", 0}, {"1.9", "1.9.1", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(GameUtility::CompareVersion(c.source, c.target), c.result) << c.source << " vs " << c.target;
}

TEST(UtilityTest, RepeatWrapsAndRefusesAnEmptyRange) {
    struct Case {
        float value, length, result;
    };
    // Results lie from 0 up to but not including the length: -1.5 in a range of 2 gives -1.5 + 2 =
    // 0.5, and 4 gives 0, not 2. A length of zero or less yields 0 instead of a division by zero.
    const Case cases[] = {{-1.5f, 2, 0.5f}, {4, 2, 0}, {1, 2, 1}, {7, 0, 0}, {7, -2, 0}, {1e30f, 1, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Tool::Repeat(c.value, c.length), c.result) << c.value << " " << c.length;
}

TEST(UtilityTest, BezierPointsOnAStraightSegment) {
    // The four points fall at 0, 1/4, 2/4 and 3/4 of the segment, so x runs 0, 1, 2, 3 and the end
    // point (4, 8, 0) is not among them.
    auto pts = Tool::CreateBezierPoints({{0, 0, 0}, {4, 8, 0}}, 4);
    ASSERT_EQ(pts.size(), 4u);
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_FLOAT_EQ(pts[i].x, static_cast<float>(i));
        EXPECT_FLOAT_EQ(pts[i].y, 2.0f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(Tool::Erxiangshi(5, 2), 10.0f);
    // At 1 the curve has reached its last control point, so x is 2.
    EXPECT_FLOAT_EQ(Tool::MultiPointBezier({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 1.0f).x, 2.0f);
}

TEST(UtilityTest, AShuffleKeepsTheElementsAndSmallArraysAsTheyAre) {
    EXPECT_EQ(Tool::GetDisruptedItemArr(std::vector<int>{7}), std::vector<int>{7});
    EXPECT_TRUE(Tool::GetDisruptedItemArr(std::vector<int>{}).empty());
    auto shuffled = Tool::GetDisruptedItemArr(std::vector<int>{1, 2, 3, 4, 5});
    // Sorting takes the random order out, so the check holds for any shuffle and still catches a
    // lost or doubled element.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Utilities, FindChildSearchesDepthFirstWithTheParentFirstAndInactiveOnes) {
    GameObject* root = GameObject::Create("Panel");
    GameObject* a = GameObject::Create("A");
    GameObject* icon = GameObject::Create("Icon");
    GameObject* b = GameObject::Create("Icon");
    a->transform()->SetParent(root->transform());
    icon->transform()->SetParent(a->transform());
    // This second "Icon" lies nearer the root but after A among the siblings. A breadth-first
    // search would find it first, a depth-first one finds the icon under A.
    b->transform()->SetParent(root->transform());
    a->SetActive(false);
    EXPECT_EQ(Tool::FindChild(root->transform(), "Panel"), root->transform());
    EXPECT_EQ(Tool::FindChild(root->transform(), "Icon"), icon->transform());
    EXPECT_EQ(Tool::FindChildList(root->transform(), "Icon").size(), 2u);
    EXPECT_EQ(Tool::FindChild(root->transform(), "None"), nullptr);
    EXPECT_EQ(TransformEx::FullName(icon->transform()), "Panel/A/Icon");
    EXPECT_EQ(TransformEx::FullName(root->transform()), "Panel");
}

TEST_F(Utilities, SafeFileOperations) {
    auto dir = std::filesystem::temp_directory_path() / ("station-utility-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string file = (dir / "sub" / "a.txt").string();
    // A missing file gives no value in both calls, but only the digest leaves a log line; a plain
    // read stays silent.
    EXPECT_FALSE(GameUtility::SafeReadAllText(file));
    EXPECT_FALSE(Log::Contains("SafeReadAllText failed"));
    EXPECT_FALSE(GameUtility::SafeGetMD5(file));
    EXPECT_TRUE(Log::Contains("SafeGetMD5 failed! path = " + file));
    // Neither the directory nor its "sub" folder exists here, so the write has to create the whole
    // path.
    ASSERT_TRUE(GameUtility::SafeWriteAllText(file, "abc"));
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    ASSERT_TRUE(GameUtility::SafeWriteAllText(file, "hello"));  // a read-only file is replaced
    EXPECT_EQ(GameUtility::SafeReadAllText(file).value_or(""), "hello");
    EXPECT_EQ(GameUtility::SafeGetMD5(file).value_or(""), "5d41402abc4b2a76b9719d911017c592");
    EXPECT_FALSE(GameUtility::SafeWriteAllBytes("", {1}));
    EXPECT_EQ(GameUtility::FormatToSlashPath("a\\b\\c"), "a/b/c");
    std::filesystem::remove_all(dir);
}

TEST(UtilityTest, MultiKeyDictionaryIndexerAddsAnEmptyInnerMap) {
    MultiKeyDictionary<int, std::string, int> d;
    d[1]["a"] = 5;
    EXPECT_TRUE(d.ContainsKey(1, "a"));
    EXPECT_FALSE(d.ContainsKey(2, "a"));
    // The index operator inserts: after this read key 2 exists with an empty inner map, so
    // count(2) is 1 while ContainsKey(2, "a") stays false.
    EXPECT_TRUE(d[2].empty());
    EXPECT_FALSE(d.ContainsKey(2, "a"));
    EXPECT_EQ(d.count(2), 1u);
}

TEST(AmountRecordTest, CloneIsSeparateAndGoodsStartAt1100) {
    GoodsInfo a{2, 0, 10};
    GoodsInfo b = a.Clone();
    b.count = 3;
    EXPECT_EQ(a.count, 10);
    EXPECT_EQ(b, (GoodsInfo{2, 0, 3}));
    EXPECT_FALSE(IsGoodsId(1099));
    EXPECT_TRUE(IsGoodsId(1100));
}

TEST_F(Utilities, TheLoopingTweensStartFromTheirFirstPose) {
    GameObject* go = GameObject::Create("Tip");
    engine::Tweener yoyo = Tool::TransScaleYoyoAni(go->transform(), 0.8f, 1.2f, 0.5f);
    // The scale is already at the lower bound although no frame has run since the tween was made.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(yoyo.Duration(false), 0.5f);
    engine::Sequence shake = Tool::TransShakeAni(go->transform());
    EXPECT_NEAR(shake.Duration(false), 2.8f, 1e-4);
    EXPECT_EQ(Tool::GetAniClipLength(nullptr, "atk"), 0.0f);
    EXPECT_FALSE(Tool::IsPointerOverUIObject());  // no event system
}
