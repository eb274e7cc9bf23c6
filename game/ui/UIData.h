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

    void VisitFields(engine::Visitor& v) {
        v("storyIdx", storyIdx, engine::Count());
        v("signIdx", signIdx, engine::Count());
        v("isSignToday", isSignToday);
    }
};

}  // namespace game
