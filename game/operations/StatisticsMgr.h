#pragma once
// One-pair game reports for the offers and other features.

#include <string>

#include "game/core/NormalSingleton.h"

namespace game {

class StatisticsMgr : public NormalSingleton<StatisticsMgr> {
public:
    // A game report `eventId` holding the one pair keys -> values.
    void UperStatis(const std::string& eventId, const std::string& keys, const std::string& values);

private:
    friend class NormalSingleton<StatisticsMgr>;
    StatisticsMgr() = default;
};

}  // namespace game
