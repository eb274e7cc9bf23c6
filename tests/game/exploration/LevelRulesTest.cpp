// Level index texts and the star rules: plain values, no scene.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/exploration/LevelManager.h"

namespace {

using game::LevelIdx;
using game::LevelManager;
using game::LevelTarget;
using game::LevelTargetEnum;

// Checks the static helpers of LevelManager that turn a level index into text and back, and those
// that decide which star targets a run has met. They work on plain values, so each test is a table
// of inputs and expected results built with small factories like this one. The engine log is the
// one piece of shared state, and it is cleared before it is inspected.
LevelIdx Idx(int32_t big, int32_t small, int32_t branch) {
    LevelIdx i;
    i.bigIdx = big;
    i.smallIdx = small;
    i.branchIdx = branch;
    return i;
}

TEST(LevelRulesTest, IndexTextsNameTheTemplateAndTheNavigationScene) {
    struct Case {
        LevelIdx idx;
        const char* text;
        const char* path;
        const char* navmesh;
    };
    // A branch of 0 is left out of the text, while a small index of 0 is still written: (1, 0, 0)
    // gives "1_0".
    const Case cases[] = {
        {Idx(1, 2, 0), "1_2", "Prefabs/Level/Level1_2", "Navmesh1_2"},
        {Idx(1, 2, 3), "1_2_3", "Prefabs/Level/Level1_2_3", "Navmesh1_2_3"},
        {Idx(1, 0, 0), "1_0", "Prefabs/Level/Level1_0", "Navmesh1_0"},
        {Idx(2, 1, 4), "2_1_4", "Prefabs/Level/Level2_1_4", "Navmesh2_1_4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelManager::GetLevelIdxStr(c.idx), c.text);
        EXPECT_EQ(LevelManager::GetLevelPrefabPath(c.idx), c.path);
        EXPECT_EQ(LevelManager::GetNavmeshSceneName(c.idx), c.navmesh);
        // The way back: the text without a branch part must parse to branch 0 again.
        EXPECT_TRUE(LevelManager::ConvertLevelIdx(c.text).SameAs(c.idx)) << c.text;
    }
}

TEST(LevelRulesTest, ParsingFillsMissingPartsAndIgnoresExtraOnes) {
    // A missing small index becomes 1 and a missing branch 0, so "4" reads as (4, 1, 0). Parts
    // after the third are dropped.
    const std::pair<const char*, LevelIdx> cases[] = {
        {"4", Idx(4, 1, 0)}, {"3", Idx(3, 1, 0)}, {"2_5", Idx(2, 5, 0)}, {"1_2_3_9", Idx(1, 2, 3)}};
    for (const auto& [text, idx] : cases) {
        // Cleared for each text, so a line found afterwards can only come from this parse.
        engine::Log::ClearLines();
        EXPECT_TRUE(LevelManager::ConvertLevelIdx(text).SameAs(idx)) << text;
        EXPECT_TRUE(engine::Log::Lines().empty()) << text;
    }
    // A part that is not a number keeps its default and says which text it was.
    engine::Log::ClearLines();
    EXPECT_TRUE(LevelManager::ConvertLevelIdx("2_x").SameAs(Idx(2, 1, 0)));
    ASSERT_FALSE(engine::Log::Lines().empty());
    EXPECT_NE(engine::Log::Lines().back().text.find("\"2_x\""), std::string::npos);
}

TEST(LevelRulesTest, StarsCountTheTargetsMet) {
    // Goals and results share this one type, so the same argument order serves both: scan time,
    // hull, monsters, collected, explore time.
    auto target = [](int32_t scan, float hp, int32_t monsters, int32_t collect, int32_t explore) {
        LevelTarget t;
        t.scanTime = scan;
        t.remainHp = hp;
        t.monsterCount = monsters;
        t.collectCount = collect;
        t.exploreTime = explore;
        return t;
    };
    struct Case {
        const char* what;
        LevelTarget goal, result;
        bool isWin;
        std::vector<LevelTargetEnum> met;
    };
    // Limits are inclusive: 60 seconds meets a goal of 60 and 61 does not, and hull 0.5 meets 0.5.
    // A goal of 0 sets no target, so it earns nothing even on a win. A lost run cannot meet the
    // time goals but keeps kills and hull. The expected lists also fix the order of the results,
    // whatever order the goals were given in.
    const Case cases[] = {
        {"scan 60 in 60, won", target(60, 0, 0, 0, 0), target(60, 0, 0, 0, 60), true, {LevelTargetEnum::ScanTime}},
        {"scan 60 in 61, won", target(60, 0, 0, 0, 0), target(61, 0, 0, 0, 61), true, {}},
        {"scan 60 in 10, lost", target(60, 0, 0, 0, 0), target(10, 0, 0, 0, 10), false, {}},
        {"hull 0.5 kept 0.5", target(0, 0.5f, 0, 0, 0), target(0, 0.5f, 0, 0, 0), false, {LevelTargetEnum::RemainHp}},
        {"all zero", target(0, 0, 0, 0, 0), target(5, 1, 9, 9, 5), true, {}},
        {"every kind, in order", target(60, 0.5f, 3, 2, 60), target(30, 0.8f, 3, 2, 30), true,
         {LevelTargetEnum::CollectCount, LevelTargetEnum::ExploreTime, LevelTargetEnum::MonsterCount,
          LevelTargetEnum::RemainHp, LevelTargetEnum::ScanTime}},
        {"a loss keeps kills and hull", target(60, 0.5f, 3, 0, 60), target(30, 0.8f, 4, 0, 30), false,
         {LevelTargetEnum::MonsterCount, LevelTargetEnum::RemainHp}},
    };
    for (const Case& c : cases) {
        std::vector<LevelTargetEnum> got;
        for (const auto& s : LevelManager::GetCompleteSingleLevelTargets(&c.goal, &c.result, c.isWin))
            got.push_back(s.targetEnum);
        EXPECT_EQ(got, c.met) << c.what;
    }
    const LevelTarget some = target(60, 0, 0, 0, 0);
    // Either pointer may be null, for the goal or for the result; the answer is then an empty
    // list.
    EXPECT_TRUE(LevelManager::GetCompleteSingleLevelTargets(nullptr, &some, true).empty());
    EXPECT_TRUE(LevelManager::GetCompleteSingleLevelTargets(&some, nullptr, true).empty());
    // A met target carries the run's value.
    const LevelTarget ran = target(42, 0, 0, 0, 42);
    // The goal is 60 and the run took 42, so the entry must hold 42, not the goal.
    EXPECT_FLOAT_EQ(LevelManager::GetCompleteSingleLevelTargets(&some, &ran, true).at(0).targetValue, 42);
}

}  // namespace
