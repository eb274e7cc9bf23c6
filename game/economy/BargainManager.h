#pragma once
// The hall buyers' bargain talks: one conversation drawn from the Talk table
// by the buyer's kind.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/config/ConfigDatabases.h"

namespace game {

class BargainManager {
public:
    // The kind whose talks stand in for a kind that has none to draw.
    static constexpr int32_t FallbackCustomer = 4;

    std::shared_ptr<TalkConfigDatabase> mDatabase;
    // Every row, in table order.
    std::vector<std::shared_ptr<TalkConfigData>> mDataArr;

    void Init();
    // The steps of one conversation of the kind, in table order: a group drawn
    // from 0 up to (not including) the kind's highest group number, 0 when
    // that is 0. A draw that finds no rows takes the fallback kind's
    // conversations instead, drawn among those that have rows; empty when
    // the fallback has none either.
    std::vector<std::shared_ptr<TalkConfigData>> GetTalkDataArr(int32_t customerEnum) const;

private:
    std::vector<std::shared_ptr<TalkConfigData>> Group(int32_t customerEnum, int32_t bigIdx) const;
};

}  // namespace game
