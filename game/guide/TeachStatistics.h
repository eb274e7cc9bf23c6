#pragma once
// The statistic of a cutscene moment: "user_action" every time, and
// "guide_action" once per installation.

#include <string>

#include "game/core/GameMgr.h"
#include "game/operations/SDKControl.h"

namespace game {

inline void DoCutStatistics(const std::string& text) {
    SDKControl::Instance()->DoStatisticsEvent("user_action", text);
    GameMgr::Instance()->DoGuideStatistics(text);
}

}  // namespace game
