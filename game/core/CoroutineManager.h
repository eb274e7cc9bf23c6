#pragma once
// Routines run on one persistent component, so they outlive whatever dialog
// or scene object started them. ExecuteOnce is the runner the game uses; the
// tracked form hands out ids for pause, continue, stop and restart.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Routine.h"
#include "game/core/MonoSingleton.h"

namespace game {

class CoroutineItem {
public:
    enum class CoroutineState : int32_t { Waiting = 0, Running = 1, Paused = 2, Stop = 3 };
    CoroutineState State = CoroutineState::Waiting;

    // Drives `routine` while the state is Running and passes its waits on;
    // ends at the first resumption that finds another state.
    static engine::Routine Body(std::shared_ptr<CoroutineItem> item, std::shared_ptr<engine::Routine> routine);
};

class CoroutineController {
public:
    CoroutineController(engine::Behaviour* mono, engine::Routine routine);

    int32_t ID = 0;
    std::shared_ptr<CoroutineItem> item;
    engine::Ref<engine::Behaviour> mono;
    std::shared_ptr<engine::Routine> routine;
    engine::RoutineHandle coroutine;

    void Start();
    void Pause() { item->State = CoroutineItem::CoroutineState::Paused; }
    void Continue() { item->State = CoroutineItem::CoroutineState::Running; }
    void Stop() { item->State = CoroutineItem::CoroutineState::Stop; }
    // A new wrapper over the same routine, which goes on from where it is.
    void ResetStart();
    // A fresh id from the class-wide counter.
    void ResetData();

    // The next id to hand out.
    static int32_t NextId() { return sId; }

private:
    friend class CoroutineManager;
    static int32_t TakeId();
    static inline int32_t sId = 0;
    static inline bool sResetRegistered = false;
};

class CoroutineManager : public MonoSingleton<CoroutineManager> {
public:
    // Runs the routine at once, untracked.
    void ExecuteOnce(engine::Routine routine);
    int32_t Execute(engine::Routine routine, bool autoStart = true);
    void StartExecute(int32_t id);
    void Pause(int32_t id);
    void Continue(int32_t id);
    void Stop(int32_t id);
    void ResetStart(int32_t id);
    // Null (with an error log) for an unknown id.
    std::shared_ptr<CoroutineController> GetController(int32_t id);

private:
    std::map<int32_t, std::shared_ptr<CoroutineController>> controllersDic;
};

}  // namespace game
