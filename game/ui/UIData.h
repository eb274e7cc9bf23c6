#pragma once
// The saved UI progress: the story section, the sign-in index and today's sign-in.

#include <cstdint>

#include "game/core/BaseData.h"

namespace game {

class UIData : public BaseData<UIData> {
public:
    int32_t storyIdx = 0;
    int32_t signIdx = 0;
    // Cleared on each new day.
    bool isSignToday = false;

    // 0 to the sign-in table's length: at the length every day is claimed.
    static engine::Domain SignSteps();

    void VisitFields(engine::Visitor& v) {
        v("storyIdx", storyIdx, engine::Count());
        v("signIdx", signIdx, [] { return SignSteps(); });
        v("isSignToday", isSignToday);
    }
};

}  // namespace game
