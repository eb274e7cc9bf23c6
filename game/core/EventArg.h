#pragma once
// One argument of an event raise, with its dynamic type, and the matching of
// an argument against a subscriber's parameter.
//
// Matching rules:
// - a null argument (nullptr, a null pointer, an empty Ref / shared_ptr /
//   optional, a null C string) matches no parameter;
// - values match a parameter of exactly their own type: no numeric
//   conversion, so an int never matches a float, and each enum is its own
//   type; C strings are raised as std::string;
// - class pointers (T*, engine::Ref<T>, std::shared_ptr<T>) also match a
//   parameter that points to a base class (B*, const B*, Ref<B>, and
//   shared_ptr<B> for shared arguments). For engine objects (components,
//   game objects) the object's run-time class decides; for other classes the
//   argument's declared class does. Class values match `const B&` of a base;
// - a parameter of type `const EventArg&` is the general object: it takes
//   any non-null argument.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/Object.h"

namespace game {

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {
    using element = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using element = T;
};

// Whether a class S converts to a base B, learnt once per pair of types.
bool IsBaseOf(std::type_index derived, std::type_index base, bool (*probe)(void (*)(const void*), const void*),
              void (*thrower)(const void*), const void* sample);
}  // namespace detail

class EventArg {
public:
    EventArg() = default;

    bool IsNull() const { return mNull; }
    // The declared type of the value (for a pointer view: the pointer's or
    // the handle's own type).
    std::type_index Type() const { return mType; }

    // The value when it is exactly of type T, else null.
    template <class T>
    const T* Get() const {
        if (mNull || mType != std::type_index(typeid(T))) return nullptr;
        return static_cast<const T*>(mValue);
    }
    template <class T>
    bool Is() const {
        return Get<T>() != nullptr;
    }
    // For a class pointer argument: the object as a B, or null.
    template <class B>
    B* As() const {
        return const_cast<B*>(static_cast<const B*>(CastPointer<B>()));
    }

    // Builds the argument for one raised value; `text` keeps a C string's copy.
    template <class A>
    static EventArg Make(A&& a, std::string& text);

    // Matching and conversion for a parameter of type P (decayed).
    template <class P>
    bool Matches() const;
    // A value parameter gets a reference to the raised value; pointer and
    // handle parameters get a converted pointer or handle.
    template <class P>
    decltype(auto) Convert() const;
    // The same for an argument already known to match P: a number or enum
    // matches only its own type, so it is read without asking again.
    template <class P>
    decltype(auto) ConvertMatched() const {
        if constexpr (std::is_arithmetic_v<P> || std::is_enum_v<P>) return static_cast<const P&>(*static_cast<const P*>(mValue));
        else return Convert<P>();
    }

private:
    template <class S>
    void SetPointer(S* p);
    template <class B>
    const void* CastPointer() const;
    template <class B>
    static bool Probe(void (*thrower)(const void*), const void* p) {
        try {
            thrower(p);
        } catch (const B*) {
            return true;
        } catch (...) {
        }
        return false;
    }

    bool mNull = true;
    std::type_index mType = typeid(void);
    const void* mValue = nullptr;
    // Class pointer view (T*, Ref<T>, shared_ptr<T>) or class value.
    const void* mPtr = nullptr;
    std::type_index mPtrType = typeid(void);
    engine::Object* mRoot = nullptr;             // when the class is an engine object
    void (*mThrow)(const void*) = nullptr;       // throws the pointer as its declared class
    std::shared_ptr<void> (*mShare)(const void*) = nullptr;  // for shared arguments
    bool mIsPointer = false;                     // a pointer view, not a class value
};

template <class S>
void EventArg::SetPointer(S* p) {
    using C = std::remove_cv_t<S>;
    mPtr = static_cast<const void*>(p);
    mPtrType = typeid(C);
    if constexpr (std::is_base_of_v<engine::Object, C>) mRoot = const_cast<C*>(p);
    mThrow = [](const void* q) { throw static_cast<const C*>(q); };
}

template <class A>
EventArg EventArg::Make(A&& a, std::string& text) {
    using D = std::remove_cvref_t<A>;
    EventArg e;
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return e;
    } else if constexpr (std::is_array_v<std::remove_reference_t<A>> &&
                         std::is_same_v<std::remove_cv_t<std::remove_extent_t<std::remove_reference_t<A>>>, char>) {
        text = a;
        e.mNull = false;
        e.mType = typeid(std::string);
        e.mValue = &text;
        return e;
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        if (!a) return e;
        text = a;
        e.mNull = false;
        e.mType = typeid(std::string);
        e.mValue = &text;
        return e;
    } else if constexpr (detail::IsOptional<D>::value) {
        if (!a.has_value()) return e;
        return Make(*a, text);
    } else if constexpr (std::is_pointer_v<D> && std::is_class_v<std::remove_pointer_t<D>>) {
        if (!a) return e;
        e.mNull = false;
        e.mType = typeid(std::remove_cv_t<std::remove_pointer_t<D>>*);
        e.mValue = nullptr;
        e.mIsPointer = true;
        e.SetPointer(a);
        return e;
    } else if constexpr (detail::IsRef<D>::value) {
        auto* p = a.get();
        if (!p) return e;
        e.mNull = false;
        e.mType = typeid(D);
        e.mValue = &a;
        e.mIsPointer = true;
        e.SetPointer(p);
        return e;
    } else if constexpr (detail::IsSharedPtr<D>::value) {
        if (!a) return e;
        e.mNull = false;
        e.mType = typeid(D);
        e.mValue = &a;
        e.mIsPointer = true;
        e.SetPointer(a.get());
        e.mShare = [](const void* v) { return std::static_pointer_cast<void>(*static_cast<const D*>(v)); };
        return e;
    } else {
        e.mNull = false;
        e.mType = typeid(D);
        e.mValue = &a;
        if constexpr (std::is_class_v<D>) e.SetPointer(&a);
        return e;
    }
}

template <class B>
const void* EventArg::CastPointer() const {
    using C = std::remove_cv_t<B>;
    if (mNull || !mPtr) return nullptr;
    if (mPtrType == std::type_index(typeid(C))) return mPtr;
    if constexpr (std::is_base_of_v<engine::Object, C>) {
        // Engine objects match by their run-time class.
        if (mRoot) return dynamic_cast<const C*>(mRoot);
    }
    if (!detail::IsBaseOf(mPtrType, typeid(C), &EventArg::Probe<C>, mThrow, mPtr)) return nullptr;
    try {
        mThrow(mPtr);
    } catch (const C* b) {
        return b;
    } catch (...) {
    }
    return nullptr;
}

template <class P>
bool EventArg::Matches() const {
    if (mNull) return false;
    if constexpr (std::is_same_v<P, EventArg>) {
        return true;
    } else if constexpr (std::is_pointer_v<P> && std::is_class_v<std::remove_pointer_t<P>>) {
        return mIsPointer && CastPointer<std::remove_pointer_t<P>>() != nullptr;
    } else if constexpr (detail::IsRef<P>::value) {
        return mIsPointer && CastPointer<typename detail::IsRef<P>::element>() != nullptr;
    } else if constexpr (detail::IsSharedPtr<P>::value) {
        if (mType == std::type_index(typeid(P))) return true;
        return mShare && CastPointer<typename detail::IsSharedPtr<P>::element>() != nullptr;
    } else {
        if (mType == std::type_index(typeid(P))) return true;
        if constexpr (std::is_class_v<P>) {
            // A class value of a derived class.
            return !mIsPointer && CastPointer<P>() != nullptr;
        }
        return false;
    }
}

template <class P>
decltype(auto) EventArg::Convert() const {
    if constexpr (std::is_same_v<P, EventArg>) {
        return static_cast<const EventArg&>(*this);
    } else if constexpr (std::is_pointer_v<P> && std::is_class_v<std::remove_pointer_t<P>>) {
        using B = std::remove_pointer_t<P>;
        return const_cast<P>(static_cast<const B*>(CastPointer<B>()));
    } else if constexpr (detail::IsRef<P>::value) {
        using B = typename detail::IsRef<P>::element;
        return P(const_cast<B*>(static_cast<const B*>(CastPointer<B>())));
    } else if constexpr (detail::IsSharedPtr<P>::value) {
        using B = typename detail::IsSharedPtr<P>::element;
        if (mType == std::type_index(typeid(P))) return P(*static_cast<const P*>(mValue));
        auto* b = const_cast<B*>(static_cast<const B*>(CastPointer<B>()));
        return P(mShare(mValue), b);
    } else {
        const void* v = mType == std::type_index(typeid(P)) ? mValue : CastPointer<P>();
        return static_cast<const P&>(*static_cast<const P*>(v));
    }
}

}  // namespace game
