#pragma once
// The user-action report that the build panel and the building info dialog
// send for each press.

#include <string>

#include "game/operations/SDKControl.h"

namespace game {

inline void ReportUserAction(const std::string& text) {
    SDKControl::Instance()->DoStatisticsEvent("user_action", text);
}

}  // namespace game
