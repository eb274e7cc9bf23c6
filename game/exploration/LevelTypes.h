#pragma once
// The index of an exploration level and the targets or result of one run;
// both are saved inside AppData, so their field names are a save format.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Fields.h"
#include "game/config/RowIds.h"

namespace game {

// A target figure as the level's texts show it: the whole part only.
inline std::string WholeText(float value) { return std::to_string(static_cast<int64_t>(std::trunc(value))); }

// A level row's big index: the part of its key ("2_1") before the first '_'.
struct LevelBigIdxOf {
    template <class Row>
    static int64_t Of(const Row& row) {
        return std::atoll(row.levelIdx.c_str());
    }
};

struct LevelIdx {
    int32_t bigIdx = 1;
    int32_t smallIdx = 1;
    int32_t branchIdx = 0;

    // Saved results are found by comparing all three fields.
    bool SameAs(const LevelIdx& o) const {
        return bigIdx == o.bigIdx && smallIdx == o.smallIdx && branchIdx == o.branchIdx;
    }
    // "1_3", or "2_1_4" with a branch.
    std::string ToString() const {
        std::string text = std::to_string(bigIdx) + "_" + std::to_string(smallIdx);
        if (branchIdx != 0) text += "_" + std::to_string(branchIdx);
        return text;
    }

    void VisitFields(engine::Visitor& v) {
        v("bigIdx", bigIdx, engine::Count().In(RowIds<LevelConfigDatabase, LevelBigIdxOf>::Set("level row")).Drop());
        v("smallIdx", smallIdx, engine::Count().Drop());
        v("branchIdx", branchIdx, engine::Count());
    }
};

// The kinds of a level's targets; a met one is a star.
enum class LevelTargetEnum : int32_t { MonsterCount = 0, CollectCount = 1, ScanTime = 2, RemainHp = 3, ExploreTime = 4 };

struct LevelTarget {
    int32_t monsterCount = 0;
    int32_t collectCount = 0;
    int32_t scanTime = 0;
    float remainHp = 0;
    int32_t exploreTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("monsterCount", monsterCount, engine::Count());
        v("collectCount", collectCount, engine::Count());
        v("scanTime", scanTime, engine::Count());
        v("remainHp", remainHp, engine::Range(0, 1));
        v("exploreTime", exploreTime, engine::Count());
    }
};

// A target met by a run, with the run's value of that kind.
struct SingleLevelTarget {
    LevelTargetEnum targetEnum = LevelTargetEnum::MonsterCount;
    float targetValue = 0;
};

// One entry of the saved results: the index is a record, not a text, so the
// results are kept as a list of pairs rather than a keyed object.
struct LevelResultEntry {
    LevelIdx key;
    LevelTarget value;

    void VisitFields(engine::Visitor& v) {
        v("key", key);
        v("value", value);
    }
};

}  // namespace game
