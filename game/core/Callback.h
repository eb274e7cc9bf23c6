#pragma once
// A callback that can be compared, as delegates are: two callbacks are equal
// when they run the same operation on the same object.
//
//   Callback<void()> a(this, &Foo::OnDone);          // a member function
//   Callback<void(float)> b(this, [this](float p) {}); // a lambda under an owner
//   Callback<void()> c([] {});                        // a lambda on its own
//
// A member function or a lambda under an owner is equal to any other made
// from the same owner and the same member function or lambda expression. A
// callback made from a lambda alone is equal only to its own copies, and one
// made from a plain function to any made from the same function.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace game {

template <class Sig>
class Callback;

template <class R, class... A>
class Callback<R(A...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // A plain function.
    Callback(R (*fn)(A...)) : mFn(fn), mOp(typeid(fn)) {
        if (!fn) {
            mFn = nullptr;
            mOp = typeid(void);
            return;
        }
        std::memcpy(mBytes.data(), &fn, sizeof(fn));
    }

    // A lambda or functor on its own.
    template <class F>
        requires(std::is_invocable_r_v<R, F&, A...> && !std::is_same_v<std::decay_t<F>, Callback> &&
                 !std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
    Callback(F f) : mFn(std::move(f)), mOp(typeid(F)), mSerial(NextSerial()) {}

    // A member function of `owner`.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    Callback(C* owner, M method) : mOwner(owner), mOp(typeid(M)) {
        static_assert(sizeof(M) <= 16, "member pointer too large");
        std::memcpy(mBytes.data(), &method, sizeof(M));
        mFn = [owner, method](A... a) -> R { return (owner->*method)(std::forward<A>(a)...); };
    }

    // A lambda or functor under an owner.
    template <class O, class F>
        requires(!std::is_member_function_pointer_v<F> && std::is_invocable_r_v<R, F&, A...>)
    Callback(O* owner, F f) : mFn(std::move(f)), mOwner(owner), mOp(typeid(F)) {}

    R operator()(A... a) const { return mFn(std::forward<A>(a)...); }
    explicit operator bool() const { return static_cast<bool>(mFn); }
    const void* Owner() const { return mOwner; }

    bool operator==(const Callback& o) const {
        if (!mFn || !o.mFn) return !mFn && !o.mFn;
        return mOwner == o.mOwner && mOp == o.mOp && mBytes == o.mBytes && mSerial == o.mSerial;
    }
    bool operator==(std::nullptr_t) const { return !mFn; }

private:
    static uint64_t NextSerial() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }

    std::function<R(A...)> mFn;
    const void* mOwner = nullptr;
    std::type_index mOp = typeid(void);
    std::array<unsigned char, 16> mBytes{};
    uint64_t mSerial = 0;
};

using Action = Callback<void()>;

}  // namespace game
