/*
 * Wraps one key and its value in a TextMap and sends it through GameMgr as a statistics event.
 */
#include "game/operations/StatisticsMgr.h"

#include "game/core/GameMgr.h"

namespace game {

void StatisticsMgr::UperStatis(const std::string& eventId, const std::string& keys, const std::string& values) {
    GameMgr::Instance()->DoGameStatisticsEvent(eventId, TextMap{{keys, values}});
}

}  // namespace game
