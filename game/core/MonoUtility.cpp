/*
 * Runs delayed, repeated and conditional callbacks as coroutines. Invoke puts an entry in one
 * shared list and starts InvokeBody on the component; CancelInvoke and IsInvoking find that entry
 * again by component and action. The entry leaves the list when the body ends, when it is
 * cancelled or when the routine's frame is destroyed. WaitUtil stands apart: it runs on the
 * CoroutineManager and makes no entry, so it cannot be cancelled or queried here.
 */
#include "game/core/MonoUtility.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "game/core/CoroutineManager.h"

namespace game {

namespace {

using InfoList = std::vector<std::shared_ptr<MonoUtility::InvokeInfo>>;

// Owned here so that a routine frame dropped after the list is gone (at exit)
// finds nothing to remove from.
std::shared_ptr<InfoList>& Storage() {
    static std::shared_ptr<InfoList> list = std::make_shared<InfoList>();
    return list;
}

// Lives in the routine's frame: the entry goes when the frame goes, so an
// entry whose component was destroyed (or whose routine was stopped) is
// dropped with its routine, whether or not anyone asks afterwards.
struct DropWithFrame {
    std::weak_ptr<InfoList> list;
    std::shared_ptr<MonoUtility::InvokeInfo> info;
    // Erasing an entry that is already gone does nothing, so this does not clash with the explicit
    // Remove calls.
    ~DropWithFrame() {
        if (auto l = list.lock()) std::erase(*l, info);
    }
};

bool Pending(const MonoUtility::InvokeInfo& i) {
    // The entry is listed before StartCoroutine hands back the routine, so an empty handle counts
    // as pending. A destroyed component does not.
    return i.behaviour && (!i.coroutine || i.coroutine.IsRunning());
}

}  // namespace

std::vector<std::shared_ptr<MonoUtility::InvokeInfo>>& MonoUtility::Infos() {
    static bool resetRegistered = false;
    if (!resetRegistered) {
        // Cleared again by the reset itself, so the next use after a reset registers anew.
        resetRegistered = true;
        engine::Statics::OnReset([] {
            Storage()->clear();
            resetRegistered = false;
        });
    }
    return *Storage();
}

void MonoUtility::Remove(const std::shared_ptr<InvokeInfo>& info) { std::erase(Infos(), info); }

// With time 0.5 and repeat 3 the action runs three times, about half a second apart. A time of 0
// or less runs it once without waiting, whatever repeat says; a positive time with repeat 0 or
// less never runs it.
engine::Routine MonoUtility::InvokeBody(std::shared_ptr<InvokeInfo> info, float time, int32_t repeat) {
    DropWithFrame drop{Storage(), info};
    if (time <= 0) {
        if (info->action) info->action();
        Remove(info);
        co_return;
    }
    while (repeat > 0) {
        --repeat;
        co_yield engine::WaitForSeconds(time);
        if (info->action) info->action();
    }
    Remove(info);
}

void MonoUtility::Invoke(engine::Behaviour* behaviour, Action action, float time, int32_t repeat) {
    if (!behaviour) return;
    auto info = std::make_shared<InvokeInfo>();
    info->behaviour = engine::Ref<engine::Behaviour>(behaviour);
    // The plain address is only compared, never followed, so an entry can still be matched once
    // its component is gone.
    info->key = behaviour;
    info->action = std::move(action);
    // Must come before the start: a body that finishes at once removes its own entry, and adding
    // it later would leave a finished one behind.
    Infos().push_back(info);
    info->coroutine = behaviour->StartCoroutine(InvokeBody(info, time, repeat));
    // Not started (an inactive object): nothing is pending.
    if (!info->coroutine) Remove(info);
}

void MonoUtility::CancelInvoke(engine::Behaviour* behaviour, const Action& action) {
    auto& infos = Infos();
    for (size_t i = infos.size(); i-- > 0;) {
        auto info = infos[i];
        if (info->key != behaviour || !(info->action == action)) continue;
        if (engine::Behaviour* b = info->behaviour.get(); b && info->coroutine) b->StopCoroutine(info->coroutine);
        infos.erase(infos.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool MonoUtility::IsInvoking(engine::Behaviour* behaviour, const Action& action) {
    return std::any_of(Infos().begin(), Infos().end(), [&](const std::shared_ptr<InvokeInfo>& i) {
        return i->key == behaviour && i->action == action && Pending(*i);
    });
}

void MonoUtility::WaitFrame(engine::Behaviour* behaviour, Action action, int32_t frame) {
    // Time stands in for a frame count at 0.017 seconds each, so 3 frames wait 0.051 seconds at
    // any real frame rate. A count of 0 or less runs the action without waiting.
    Invoke(behaviour, std::move(action), static_cast<float>(frame) * 0.017f, 1);
}

engine::Routine MonoUtility::WaitUtilBody(std::function<bool()> condition, Action callBack) {
    co_yield engine::WaitUntil(std::move(condition));
    if (callBack) callBack();
}

// The component is ignored and the wait does not end with it, so the condition and callback must
// not assume that it still exists.
void MonoUtility::WaitUtil(engine::Behaviour*, std::function<bool()> condition, Action callBack) {
    CoroutineManager::Instance()->ExecuteOnce(WaitUtilBody(std::move(condition), std::move(callBack)));
}

// Counts entries across all components; waits begun by WaitUtil are not among them.
size_t MonoUtility::PendingCount() {
    return static_cast<size_t>(std::count_if(Infos().begin(), Infos().end(),
                                             [](const std::shared_ptr<InvokeInfo>& i) { return Pending(*i); }));
}

}  // namespace game
