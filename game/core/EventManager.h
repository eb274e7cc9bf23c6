#pragma once
// The string-keyed event bus.
//
//   auto* em = EventManager::Instance();
//   em->AddEvent("UpdateCoin", this, &TopBar::OnCoin);        // void OnCoin(int32_t total)
//   em->AddEvent("NewDay", this, &GameMgr::OnNewDay, EventOrderEnum::Last);
//   em->AddEvent("UILayerShow", owner, [](const std::string& t) { ... });  // a free callback
//   em->TriggerEvent("UpdateCoin", 5);
//   em->DelEvent("UpdateCoin", this, &TopBar::OnCoin);
//
// A subscriber is called with the leading arguments of a raise when their
// types match its parameters (see EventArg.h); others are skipped. Two
// subscriptions are the same callback when they have the same owner object
// and the same operation: the same member function, the same function
// pointer, or (for a lambda or functor with an owner) the same closure type.
//
// Callbacks with the same parameter list form a group. A raise walks the
// groups from the last to the first and each group from its last position to
// its first; AddEvent with First appends to a group, with Last inserts at its
// front. So groups made most recently are called first, and within a group
// First callbacks come newest first, then Last callbacks oldest first.
//
// A subscriber owned by an engine object that has been destroyed (or is being
// destroyed) is skipped and dropped as a raise passes it.
//
// Each raise has a number; a subscription's identity (all equal callbacks of
// a key share one) is stamped with it when called, so "called once per raise"
// costs one compare. A nested raise puts back the stamps it overwrote.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/EventArg.h"
#include "game/core/NormalSingleton.h"

namespace game {

enum class EventOrderEnum : int32_t { First = 0, Last = 1 };

namespace detail {

template <class... P>
struct Signature {};

template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class R, class... P>
struct CallableTraits<R (*)(P...)> {
    using Params = std::tuple<P...>;
};
template <class R, class C, class... P>
struct CallableTraits<R (C::*)(P...)> {
    using Params = std::tuple<P...>;
};
template <class R, class C, class... P>
struct CallableTraits<R (C::*)(P...) const> {
    using Params = std::tuple<P...>;
};
template <class R, class C, class... P>
struct CallableTraits<R (C::*)(P...) noexcept> {
    using Params = std::tuple<P...>;
};
template <class R, class C, class... P>
struct CallableTraits<R (C::*)(P...) const noexcept> {
    using Params = std::tuple<P...>;
};
template <class R, class... P>
struct CallableTraits<R (*)(P...) noexcept> {
    using Params = std::tuple<P...>;
};

template <class P>
constexpr bool ParamOk = !std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>;

}  // namespace detail

class EventManager : public NormalSingleton<EventManager> {
public:
    // The identity of one subscription.
    struct CallbackId {
        const void* owner = nullptr;
        std::type_index op = typeid(void);  // the member pointer's, function's or closure's type
        std::array<unsigned char, 16> bytes{};  // the member or function pointer itself

        bool operator==(const CallbackId& o) const {
            return owner == o.owner && op == o.op && bytes == o.bytes;
        }
    };

    struct CallbackIdHash {
        size_t operator()(const CallbackId& id) const;
    };
    // Shared by the equal subscriptions of one key.
    struct Mark {
        uint64_t raise = 0;  // the last raise that called it
        uint32_t subscriptions = 0;
    };

    // The fields a raise reads for every subscriber come first.
    struct Callback {
        bool (*match)(const EventArg* args) = nullptr;  // one per parameter list
        void (*call)(const Callback& cb, const EventArg* args) = nullptr;
        Mark* mark = nullptr;
        std::shared_ptr<engine::LifeToken> life;    // set for engine-object owners
        size_t arity = 0;
        CallbackId id;  // a member callback is called through its owner and bytes
        std::type_index signature = typeid(void);  // the parameter list: the group's type
        std::shared_ptr<void> closure;  // a lambda or functor, called in place
    };

    // A member function of `owner` with typed parameters.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    void AddEvent(const std::string& key, C* owner, M method, EventOrderEnum order = EventOrderEnum::First) {
        Add(key, MakeMember(owner, method), order);
    }
    // A free callback (function pointer, lambda or functor) under an explicit owner.
    template <class O, class F>
        requires(!std::is_member_function_pointer_v<F>)
    void AddEvent(const std::string& key, O* owner, F fn, EventOrderEnum order = EventOrderEnum::First) {
        Add(key, MakeFree(static_cast<const void*>(owner), LifeOf(owner), std::move(fn)), order);
    }
    // A plain function, without an owner.
    template <class R, class... P>
    void AddEvent(const std::string& key, R (*fn)(P...), EventOrderEnum order = EventOrderEnum::First) {
        Add(key, MakeFree(nullptr, nullptr, fn), order);
    }

    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    void DelEvent(const std::string& key, C* owner, M method) {
        Del(key, MakeMemberId(owner, method), SignatureOf<M>());
    }
    template <class O, class F>
        requires(!std::is_member_function_pointer_v<F>)
    void DelEvent(const std::string& key, O* owner, const F& fn) {
        Del(key, MakeFreeId(static_cast<const void*>(owner), fn), SignatureOf<F>());
    }
    template <class R, class... P>
    void DelEvent(const std::string& key, R (*fn)(P...)) {
        Del(key, MakeFreeId(nullptr, fn), SignatureOf<R (*)(P...)>());
    }

    // Whether a plain function is subscribed to `key`.
    template <class R, class... P>
    bool HasEvent(const std::string& key, R (*fn)(P...)) const {
        auto it = eventDic.find(key);
        if (it == eventDic.end()) return false;
        auto m = it->second.marks.find(MakeFreeId(nullptr, fn));
        return m != it->second.marks.end() && m->second.subscriptions > 0;
    }

    // Raises `key` with any number of arguments of any type.
    template <class... A>
    void TriggerEvent(std::string_view key, A&&... args) {
        if constexpr (sizeof...(A) == 0) {
            Raise(key, nullptr, 0);
        } else {
            std::array<std::string, sizeof...(A)> texts;
            size_t i = 0;
            std::array<EventArg, sizeof...(A)> list = {EventArg::Make(std::forward<A>(args), texts[i++])...};
            Raise(key, list.data(), list.size());
        }
    }
    void Raise(std::string_view key, const EventArg* args, size_t count);

    // The next raise of `key` calls nobody.
    void AddInterceptKey(const std::string& key);

    // Inspection, for tests and tools.
    size_t GroupCount(const std::string& key) const;
    size_t CallbackCount(const std::string& key) const;
    const std::vector<std::string>& InterceptKeys() const { return interceptKeyList; }

private:
    friend class NormalSingleton<EventManager>;
    EventManager() = default;

    using Group = std::vector<std::shared_ptr<Callback>>;
    struct Entry {
        std::vector<Group> groups;
        std::unordered_map<CallbackId, Mark, CallbackIdHash> marks;
        bool intercepted = false;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct KeyEq {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    void Add(const std::string& key, std::shared_ptr<Callback> cb, EventOrderEnum order);
    void Del(const std::string& key, const CallbackId& id, std::type_index signature);
    // Takes a subscription out of its group; while a raise runs, it is kept
    // alive until the outermost raise ends (the walk holds plain pointers).
    void Release(Entry& entry, Group& group, size_t pos);
    void EndOfOutermostRaise();
    // Calls the subscribers of one raise.
    void Walk(Entry& entry, const EventArg* args, size_t count, uint64_t raise, bool nested);

    template <class O>
    static std::shared_ptr<engine::LifeToken> LifeOf(O* owner) {
        if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<O>>) {
            return owner ? owner->Life() : nullptr;
        } else {
            return nullptr;
        }
    }

    template <class F>
    static std::type_index SignatureOf() {
        return SignatureOfTuple(static_cast<typename detail::CallableTraits<F>::Params*>(nullptr));
    }
    template <class... P>
    static std::type_index SignatureOfTuple(std::tuple<P...>*) {
        return typeid(detail::Signature<std::remove_cvref_t<P>...>);
    }

    template <class... P, size_t... I>
    static bool MatchAll(const EventArg* args, std::index_sequence<I...>) {
        return (args[I].template Matches<std::remove_cvref_t<P>>() && ...);
    }

    template <class... P>
    static void Fill(Callback& cb, std::tuple<P...>*) {
        static_assert((detail::ParamOk<P> && ...), "event parameters are values or const references");
        cb.signature = typeid(detail::Signature<std::remove_cvref_t<P>...>);
        cb.arity = sizeof...(P);
        cb.match = [](const EventArg* args) { return MatchAll<P...>(args, std::index_sequence_for<P...>{}); };
    }

    template <class Fn, class... P, size_t... I>
    static void CallWith(Fn& fn, const EventArg* args, std::tuple<P...>*, std::index_sequence<I...>) {
        fn(args[I].template ConvertMatched<std::remove_cvref_t<P>>()...);
    }

    template <class C, class M>
    static CallbackId MakeMemberId(C* owner, M method) {
        static_assert(sizeof(M) <= 16, "member pointer too large");
        CallbackId id;
        id.owner = static_cast<const void*>(owner);
        id.op = typeid(M);
        std::memcpy(id.bytes.data(), &method, sizeof(M));
        return id;
    }
    template <class F>
    static CallbackId MakeFreeId(const void* owner, const F& fn) {
        CallbackId id;
        id.owner = owner;
        id.op = typeid(F);
        if constexpr (std::is_pointer_v<F>) {
            static_assert(sizeof(F) <= 16);
            std::memcpy(id.bytes.data(), &fn, sizeof(F));
        }
        return id;
    }

    template <class C, class M, class Params>
    static void CallMember(const Callback& cb, const EventArg* args) {
        M method;
        std::memcpy(&method, cb.id.bytes.data(), sizeof(M));
        C* owner = static_cast<C*>(const_cast<void*>(cb.id.owner));
        auto call = [owner, method](auto&&... a) { (owner->*method)(std::forward<decltype(a)>(a)...); };
        CallWith(call, args, static_cast<Params*>(nullptr), std::make_index_sequence<std::tuple_size_v<Params>>{});
    }
    template <class F, class Params>
    static void CallFunction(const Callback& cb, const EventArg* args) {
        F fn;
        std::memcpy(&fn, cb.id.bytes.data(), sizeof(F));
        CallWith(fn, args, static_cast<Params*>(nullptr), std::make_index_sequence<std::tuple_size_v<Params>>{});
    }
    template <class F, class Params>
    static void CallClosure(const Callback& cb, const EventArg* args) {
        CallWith(*static_cast<F*>(cb.closure.get()), args, static_cast<Params*>(nullptr),
                 std::make_index_sequence<std::tuple_size_v<Params>>{});
    }

    template <class C, class M>
    static std::shared_ptr<Callback> MakeMember(C* owner, M method) {
        using Params = typename detail::CallableTraits<M>::Params;
        auto cb = std::make_shared<Callback>();
        cb->id = MakeMemberId(owner, method);
        cb->life = LifeOf(owner);
        Fill(*cb, static_cast<Params*>(nullptr));
        cb->call = &CallMember<C, M, Params>;
        return cb;
    }
    template <class F>
    static std::shared_ptr<Callback> MakeFree(const void* owner, std::shared_ptr<engine::LifeToken> life, F fn) {
        using Params = typename detail::CallableTraits<F>::Params;
        auto cb = std::make_shared<Callback>();
        cb->id = MakeFreeId(owner, fn);
        cb->life = std::move(life);
        Fill(*cb, static_cast<Params*>(nullptr));
        if constexpr (std::is_pointer_v<F>) {
            cb->call = &CallFunction<F, Params>;
        } else {
            cb->closure = std::make_shared<F>(std::move(fn));
            cb->call = &CallClosure<F, Params>;
        }
        return cb;
    }

    std::unordered_map<std::string, Entry, KeyHash, KeyEq> eventDic;
    std::vector<std::string> interceptKeyList;
    uint64_t lastRaise = 0;
    uint64_t changes = 0;  // counts changes to any group, so a raise rereads its group only then
    int32_t raiseDepth = 0;
    std::vector<std::shared_ptr<Callback>> released;           // freed when the outermost raise ends
    std::vector<std::pair<Entry*, CallbackId>> unusedMarks;   // marks left with no subscription meanwhile
    std::vector<std::pair<Mark*, uint64_t>> overwrittenStamps; // by nested raises, put back as each ends
};

}  // namespace game
