#pragma once
// Delayed and repeated calls on a given component, with cancel and an
// is-pending query; waiting a number of frames or until a condition holds.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Callback.h"

namespace game {

class MonoUtility {
public:
    struct InvokeInfo {
        engine::Ref<engine::Behaviour> behaviour;
        const engine::Behaviour* key = nullptr;  // identity, also once destroyed
        Action action;
        engine::RoutineHandle coroutine;
    };

    // Calls `action` after `time` s of game time, `repeat` times; at once
    // (within the call) when `time` is 0 or less. The routine runs on
    // `behaviour` and stops with it.
    static void Invoke(engine::Behaviour* behaviour, Action action, float time, int32_t repeat = 1);
    // Cancels every pending call of the same component and callback.
    static void CancelInvoke(engine::Behaviour* behaviour, const Action& action);
    // Whether a call of the same component and callback is pending. A call
    // whose component was destroyed (or whose routine stopped) is not; its
    // entry is dropped with its routine, without anyone asking.
    static bool IsInvoking(engine::Behaviour* behaviour, const Action& action);
    // Frames count as 0.017 s of game time each.
    static void WaitFrame(engine::Behaviour* behaviour, Action action, int32_t frame = 1);
    // Runs on the persistent routine runner: `behaviour` is not used, so the
    // wait survives it. The condition is checked once a frame from the next.
    static void WaitUtil(engine::Behaviour* behaviour, std::function<bool()> condition, Action callBack);

    // The calls still pending.
    static size_t PendingCount();

private:
    static std::vector<std::shared_ptr<InvokeInfo>>& Infos();
    static void Remove(const std::shared_ptr<InvokeInfo>& info);
    static engine::Routine InvokeBody(std::shared_ptr<InvokeInfo> info, float time, int32_t repeat);
    static engine::Routine WaitUtilBody(std::function<bool()> condition, Action callBack);
};

}  // namespace game
