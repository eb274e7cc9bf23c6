/*
 * Runs routines on one component, either untracked or under a controller found by its id. Execute
 * wraps the routine in a controller, whose Start puts a Body coroutine on the component; Body
 * steps the inner routine and looks at the shared item's state each time it resumes. Pause,
 * Continue and Stop only set that state, so they take effect when Body next resumes.
 */
#include "game/core/CoroutineManager.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace game {

ENGINE_REGISTER_CLASS(CoroutineManager);

// Both pointers come by value: the coroutine's frame holds its own shares, so the item and the
// routine live on between resumptions even when the controller is gone.
engine::Routine CoroutineItem::Body(std::shared_ptr<CoroutineItem> item, std::shared_ptr<engine::Routine> routine) {
    while (item->State == CoroutineState::Waiting) co_yield nullptr;
    while (true) {
        if (item->State != CoroutineState::Running) co_return;
        if (routine && routine->MoveNext()) {
            co_yield routine->Current();
        } else {
            item->State = CoroutineState::Stop;
            co_return;
        }
    }
}

CoroutineController::CoroutineController(engine::Behaviour* m, engine::Routine r)
    : item(std::make_shared<CoroutineItem>()),
      mono(m),
      routine(std::make_shared<engine::Routine>(std::move(r))) {
    ID = TakeId();
}

int32_t CoroutineController::TakeId() {
    // The reset clears the flag too, so the next id taken registers the hook again and counting
    // restarts at 0.
    if (!sResetRegistered) {
        sResetRegistered = true;
        engine::Statics::OnReset([] {
            sId = 0;
            sResetRegistered = false;
        });
    }
    return sId++;
}

void CoroutineController::Start() {
    // Set before the wrapper is made: Body only yields while Waiting and ends on Paused or Stop.
    item->State = CoroutineItem::CoroutineState::Running;
    if (engine::Behaviour* b = mono.get()) coroutine = b->StartCoroutine(CoroutineItem::Body(item, routine));
}

void CoroutineController::ResetStart() {
    // The old wrapper goes first, or two wrappers would step the same routine.
    if (coroutine) {
        if (engine::Behaviour* b = mono.get()) b->StopCoroutine(coroutine);
    }
    Start();
}

void CoroutineController::ResetData() { ID = TakeId(); }

void CoroutineManager::ExecuteOnce(engine::Routine routine) {
    // As a controller started at once and dropped: it takes an id and runs
    // the routine on this component, but without the wrapper that only a
    // kept controller can pause or stop (the pools run one per bullet).
    CoroutineController::TakeId();
    if (IsAlive()) StartCoroutine(std::move(routine));
}

int32_t CoroutineManager::Execute(engine::Routine routine, bool autoStart) {
    auto controller = std::make_shared<CoroutineController>(this, std::move(routine));
    // Stored before the start, since StartExecute finds the controller by its id.
    controllersDic[controller->ID] = controller;
    if (autoStart) StartExecute(controller->ID);
    return controller->ID;
}

std::shared_ptr<CoroutineController> CoroutineManager::GetController(int32_t id) {
    auto it = controllersDic.find(id);
    if (it != controllersDic.end()) return it->second;
    engine::Log::Error("没有此id的控制器，id：" + std::to_string(id));
    return nullptr;
}

void CoroutineManager::StartExecute(int32_t id) {
    if (auto c = GetController(id)) c->Start();
}
void CoroutineManager::Pause(int32_t id) {
    if (auto c = GetController(id)) c->Pause();
}
void CoroutineManager::Continue(int32_t id) {
    if (auto c = GetController(id)) c->Continue();
}
void CoroutineManager::Stop(int32_t id) {
    if (auto c = GetController(id)) c->Stop();
}
void CoroutineManager::ResetStart(int32_t id) {
    if (auto c = GetController(id)) c->ResetStart();
}

}  // namespace game
