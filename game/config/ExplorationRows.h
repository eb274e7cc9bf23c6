/*
 * Describes levels, props, galaxies, stars, quiz questions and enemies as plain rows, each passing
 * its members by name to a visitor. Rows refer to one another by plain values, not pointers, so a
 * reference has to be looked up in the other table by whoever uses it. Key types differ between
 * the rows: some are integers and some are text, and a lookup must use the matching type.
 */
#pragma once
// Rows of the exploration and defense tables.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GoodsInfo.h"

namespace game {

// One level of the level map, keyed "big_small" or "big_small_branch".
struct LevelConfigData {
    // The key is text and is compared as a whole, so "1_2" and "1_2_1" are different levels.
    // Sorting such keys as text does not follow the numbers: "10_1" comes before "2_1".
    // GlobalTaskRows looks up the levelIdx of a task's arguments as text too.
    std::string levelIdx;
    int32_t scienveLevel = 0;
    int32_t needStamina = 0;
    std::vector<GoodsInfo> rewardGoods;

    void VisitFields(engine::Visitor& v) {
        v("levelIdx", levelIdx);
        v("scienveLevel", scienveLevel);
        v("needStamina", needStamina);
        v("rewardGoods", rewardGoods);
    }
};

// One ship prop of a level run.
struct PropConfigData {
    int32_t id = 0;
    std::string name;
    int32_t effectEnum = 0;
    float effectNum = 0;
    int32_t price = 0;
    // Text like LevelConfigData::levelIdx, not a number, so it cannot be compared with an integer
    // level.
    std::string unlockLevel;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("effectEnum", effectEnum);
        v("effectNum", effectNum);
        v("price", price);
        v("unlockLevel", unlockLevel);
    }
};

// One galaxy of the galaxy map.
struct GalaxyConfigData {
    int32_t id = 0;
    std::string name;
    // Text entries, the same type as StarConfigData::id; the integer there is index.
    std::vector<std::string> stars;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("stars", stars);
    }
};

// One star.
struct StarConfigData {
    int32_t index = 0;
    // Text, unlike the id of the other rows here. The default key of RowIds returns row.id as an
    // int64_t, which a string cannot become, so a RowIds over these rows needs a Key of its own,
    // for example one that returns index.
    std::string id;
    std::string name;
    std::string desc;
    int32_t needAirShip = 0;
    int32_t needFood = 0;
    int32_t galaxy = 0;
    int32_t difficulty = 0;
    int32_t type = 0;
    float time = 0;
    std::vector<GoodsInfo> rewardInfos;
    int32_t eventOdds = 0;
    int32_t rpn = 0;
    // Plain integers that carry nothing of the enemy itself; an empty list means that the star
    // names none.
    std::vector<int32_t> enemies;
    int32_t chance = 0;
    std::vector<int32_t> questions;

    void VisitFields(engine::Visitor& v) {
        v("index", index);
        v("id", id);
        v("name", name);
        v("desc", desc);
        v("needAirShip", needAirShip);
        v("needFood", needFood);
        v("galaxy", galaxy);
        v("difficulty", difficulty);
        v("type", type);
        v("time", time);
        v("rewardInfos", rewardInfos);
        v("eventOdds", eventOdds);
        v("rpn", rpn);
        v("enemies", enemies);
        v("chance", chance);
        v("questions", questions);
    }
};

// One quiz question.
struct QuestionConfigData {
    int32_t id = 0;
    int32_t type = 0;
    std::string title;
    std::string content;
    std::string answerA;
    std::string answerB;
    std::string answerC;
    std::string answerD;
    std::string answer;
    // Kept as one text cell, although other rows hold their rewards as GoodsInfo lists. Helpers
    // that take such a list, like CheckStore, cannot be given this member until it has been
    // parsed.
    std::string rewardInfo;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("type", type);
        v("title", title);
        v("content", content);
        v("answerA", answerA);
        v("answerB", answerB);
        v("answerC", answerC);
        v("answerD", answerD);
        v("answer", answer);
        v("rewardInfo", rewardInfo);
    }
};

// One enemy ship of the encounter dialog.
struct EnemyShipConfigData {
    int32_t id = 0;
    std::string name;
    float ce = 0;
    // A float here but an int32_t in EnemyConfigData, so the two enemy rows are not
    // interchangeable in arithmetic.
    float blood = 0;
    float luck = 0;
    std::vector<GoodsInfo> rewardInfos;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("ce", ce);
        v("blood", blood);
        v("luck", luck);
        v("rewardInfos", rewardInfos);
    }
};

// One line spoken in an encounter fight.
struct FightDetailsConfigData {
    int32_t id = 0;
    int32_t enemyId = 0;
    int32_t type = 0;
    std::string detail;
    float buff = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("enemyId", enemyId);
        v("type", type);
        v("detail", detail);
        v("buff", buff);
    }
};

// One pirate of the station defense.
struct EnemyConfigData {
    int32_t id = 0;
    std::string name;
    int32_t blood = 0;
    int32_t atk = 0;
    float moveSpeed = 0;
    int32_t atkDistance = 0;
    float atkInterval = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("blood", blood);
        v("atk", atk);
        v("moveSpeed", moveSpeed);
        v("atkDistance", atkDistance);
        v("atkInterval", atkInterval);
    }
};

// Rewards of the station defense.
struct EnemyRewardConfigData {
    int32_t id = 0;
    // Two separate lists of the same type; the visitor tells them apart by name alone.
    std::vector<GoodsInfo> singleReward;
    std::vector<GoodsInfo> totalReward;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("singleReward", singleReward);
        v("totalReward", totalReward);
    }
};

}  // namespace game
