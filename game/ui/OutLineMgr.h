#pragma once
// The timed outline of a focused object: 2 s of unscaled time after the last
// request, so it also runs out while the photo mode holds the game still.

#include <cstdint>
#include <map>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/NormalSingleton.h"

namespace engine {
class HighlightEffect;
class Transform;
}  // namespace engine

namespace game {

class OutLineMgr : public NormalSingleton<OutLineMgr> {
public:
    struct Entry {
        engine::Ref<engine::Transform> target;
        engine::Tweener timer;
    };
    // By the outlined object's instance id.
    std::map<int32_t, Entry> disappearTweenDict;
    float disappearTime = 2;

    // Outlines `target` for disappearTime seconds, or restarts its time.
    void AddOutLine(engine::Transform* target);
    static void SetHighlightEffect(engine::HighlightEffect* highlightEffect);

private:
    friend class NormalSingleton<OutLineMgr>;
    OutLineMgr() = default;
};

}  // namespace game
