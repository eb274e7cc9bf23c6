#pragma once
// Resumable per-frame routines on C++20 coroutines. A routine yields what it
// waits for; the frame loop resumes it when the wait is over:
//
//   Routine Blink() {
//       co_yield nullptr;                      // the next frame
//       co_yield WaitForSeconds(2);            // 2 s of game (scaled) time
//       co_yield WaitForSecondsRealtime(1);    // 1 s of unscaled time
//       co_yield WaitUntil([&] { return ready; });
//       co_yield WaitForEndOfFrame();
//       co_yield Other();                      // a nested routine, run to its end
//   }
//
// A Routine is also an enumerator (MoveNext / Current), so a routine can drive
// another one step by step and pass its waits on.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Routine;

// A wait object of the game's own: resumes once keepWaiting() is false.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
};

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

struct RoutineState;

// Names a started routine: stop it, or wait for it from another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : mState(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return static_cast<bool>(mState); }
    const std::shared_ptr<RoutineState>& State() const { return mState; }
    bool operator==(const RoutineHandle& o) const { return mState == o.mState; }

private:
    std::shared_ptr<RoutineState> mState;
};

// What a routine is waiting for.
struct YieldInstruction {
    enum class Kind { NextFrame, Seconds, SecondsRealtime, Until, While, EndOfFrame, FixedUpdate, Nested, Custom, Handle };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;
    std::shared_ptr<Routine> nested;
    std::shared_ptr<CustomYieldInstruction> custom;
    RoutineHandle handle;
};

class Routine {
public:
    struct promise_type {
        YieldInstruction current;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) {
            current = {};
            return {};
        }
        std::suspend_always yield_value(WaitForSeconds w) {
            current = {};
            current.kind = YieldInstruction::Kind::Seconds;
            current.seconds = w.seconds;
            return {};
        }
        std::suspend_always yield_value(WaitForSecondsRealtime w) {
            current = {};
            current.kind = YieldInstruction::Kind::SecondsRealtime;
            current.seconds = w.seconds;
            return {};
        }
        std::suspend_always yield_value(WaitUntil w) {
            current = {};
            current.kind = YieldInstruction::Kind::Until;
            current.predicate = std::move(w.predicate);
            return {};
        }
        std::suspend_always yield_value(WaitWhile w) {
            current = {};
            current.kind = YieldInstruction::Kind::While;
            current.predicate = std::move(w.predicate);
            return {};
        }
        std::suspend_always yield_value(WaitForEndOfFrame) {
            current = {};
            current.kind = YieldInstruction::Kind::EndOfFrame;
            return {};
        }
        std::suspend_always yield_value(WaitForFixedUpdate) {
            current = {};
            current.kind = YieldInstruction::Kind::FixedUpdate;
            return {};
        }
        std::suspend_always yield_value(Routine&& r);
        std::suspend_always yield_value(std::shared_ptr<CustomYieldInstruction> c) {
            current = {};
            current.kind = YieldInstruction::Kind::Custom;
            current.custom = std::move(c);
            return {};
        }
        template <class C, class = std::enable_if_t<std::is_base_of_v<CustomYieldInstruction, C>>>
        std::suspend_always yield_value(std::shared_ptr<C> c) {
            return yield_value(std::shared_ptr<CustomYieldInstruction>(std::move(c)));
        }
        std::suspend_always yield_value(RoutineHandle h) {
            current = {};
            current.kind = YieldInstruction::Kind::Handle;
            current.handle = std::move(h);
            return {};
        }
        // Passes on a wait taken from another routine's Current().
        std::suspend_always yield_value(const YieldInstruction& y) {
            current = y;
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Runs to the next wait; false once the routine has ended. A failure
    // inside the routine is thrown from here.
    bool MoveNext() {
        if (!mHandle || mHandle.done()) return false;
        mHandle.resume();
        if (mHandle.promise().error) {
            auto e = mHandle.promise().error;
            mHandle.promise().error = nullptr;
            std::rethrow_exception(e);
        }
        return !mHandle.done();
    }
    const YieldInstruction& Current() const { return mHandle.promise().current; }
    bool Done() const { return !mHandle || mHandle.done(); }
    explicit operator bool() const { return static_cast<bool>(mHandle); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : mHandle(h) {}
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    std::coroutine_handle<promise_type> mHandle;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine&& r) {
    current = {};
    current.kind = YieldInstruction::Kind::Nested;
    current.nested = std::make_shared<Routine>(std::move(r));
    return {};
}

}  // namespace engine
