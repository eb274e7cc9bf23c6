#pragma once
// Base of the asset manager's loaders. A routine can wait on a loader
// (`co_yield loader;`): it goes on in the first frame in which the loader is
// done. Each concrete loader keeps a pool of released loaders; its Get takes
// the oldest one (or makes one) and sets it up, Dispose gives it back.

#include <deque>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/Statics.h"

namespace game {

class BaseLoader : public engine::CustomYieldInstruction, public std::enable_shared_from_this<BaseLoader> {
public:
    bool isDone = false;
    // Between Get and Dispose.
    bool isUse = false;

    // The routine-wait protocol: true while not done.
    virtual bool MoveNext() { return !isDone; }
    virtual const void* Current() const { return nullptr; }
    virtual void ResetWait() {}
    virtual void Dispose();
    virtual void Update() {}

    bool keepWaiting() override { return MoveNext(); }
};

// The first-in first-out pool of one loader class.
template <class T>
class LoaderPool {
public:
    static std::shared_ptr<T> Take() {
        auto& q = Queue();
        if (q.empty()) return std::make_shared<T>();
        auto t = q.front();
        q.pop_front();
        return t;
    }
    static void Give(std::shared_ptr<T> t) { Queue().push_back(std::move(t)); }
    static size_t Size() { return Queue().size(); }

private:
    static std::deque<std::shared_ptr<T>>& Queue() {
        static std::deque<std::shared_ptr<T>> q;
        static bool resetRegistered = false;
        if (!resetRegistered) {
            resetRegistered = true;
            engine::Statics::OnReset([] {
                q.clear();
                resetRegistered = false;
            });
        }
        return q;
    }
};

}  // namespace game
