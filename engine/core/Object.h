#pragma once
// Base of everything the engine owns, and the weak handles that game code
// keeps: a handle reads as null once its target is destroyed, so no dangling
// pointer is ever reachable.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Fields.h"

namespace engine {

// Thrown when a destroyed or missing object is used through a handle.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LifeToken {
    bool alive = true;
    bool destroying = false;  // Destroy was called; it goes at the end of the frame
    // What a callback bound to the object asks before it runs.
    bool Lives() const { return alive && !destroying; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and components come from the engine's block pool.
    static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::PoolFree(p, size); }
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {
        ::operator delete(p, size, a);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

    int32_t GetInstanceID() const { return mInstanceId; }
    bool IsAlive() const { return mAlive; }
    // True once Destroy was called (or its delay ran out), before the object
    // is actually gone.
    bool IsDestroying() const { return mDestroying; }
    // Bumped whenever an object starts being destroyed, a component comes or
    // goes, an object's active state in the hierarchy or its tag changes, or
    // a behaviour is enabled or disabled: a key for caches of look-ups that
    // read those (the main camera, a header's canvas).
    static uint64_t StateVersion() { return sStateVersion; }
    // Bumped whenever an object's handles start to read null.
    static uint64_t Deaths() { return sDeaths; }
    // Made on first use: most objects never hand out a handle.
    const std::shared_ptr<LifeToken>& Life() const {
        if (!mLife) {
            mLife = std::allocate_shared<LifeToken>(detail::PoolAllocator<LifeToken>());
            mLife->alive = mAlive;
            mLife->destroying = mDestroying;
        }
        return mLife;
    }

    virtual const std::string& name() const = 0;
    virtual void SetName(const std::string& n) = 0;

    // Destroys at the end of the frame (after `delay` seconds of game time).
    // From the call on (a delayed one: once the delay is over) the object, and
    // a scene object's components and subtree, read IsDestroying() and nothing
    // bound to them runs.
    static void Destroy(Object* obj, float delay = 0);
    // Destroys now.
    static void DestroyImmediate(Object* obj);
    // Keeps a scene object (its root) alive across scene loads.
    static void DontDestroyOnLoad(Object* obj);

    // Takes a new identity, as a fresh object would have: handles to the old
    // one read as null and the instance id is new. For code that recycles an
    // object it would otherwise destroy and make again.
    void RenewIdentity();

protected:
    void MarkDead() {
        mAlive = false;
        if (mLife) mLife->alive = false;
        ++sDeaths;
    }
    void MarkDestroying() {
        if (!mDestroying) ++sStateVersion;
        mDestroying = true;
        if (mLife) mLife->destroying = true;
    }
    bool mDestroying = false;
    bool mTornDown = false;  // the engine has begun to take it apart
    static inline uint64_t sStateVersion = 1;
    static inline uint64_t sDeaths = 0;
    // Entries for this object in the world's lists of components whose
    // hooks wait for the end of a build (they are cleared if it goes first).
    uint16_t mPendingBuilds = 0;

private:
    friend class World;
    mutable std::shared_ptr<LifeToken> mLife;
    int32_t mInstanceId;
    bool mAlive = true;
};

// A weak handle to an Object (a GameObject or a component).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : mPtr(p), mLife(p ? p->Life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return (mLife && mLife->alive) ? mPtr : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw NullReferenceError("the object has been destroyed or was never set");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        mPtr = nullptr;
        mLife.reset();
    }
    // Made from the same object (or both from none): then both read alike,
    // without reading the object's state. False says nothing.
    bool SameHandle(const Ref& o) const { return mLife == o.mLife && mPtr == o.mPtr; }

private:
    T* mPtr = nullptr;
    std::shared_ptr<LifeToken> mLife;
};

// The life of the object a callback is bound to (its owner): once the owner
// is destroyed, or Destroy was called on it, the callback is dropped unrun.
// Without an owner it always lives.
class OwnerLife {
public:
    OwnerLife() = default;
    OwnerLife(const Object* owner) : mLife(owner ? owner->Life() : nullptr) {}
    bool Ended() const { return mLife && !mLife->Lives(); }
    bool HasOwner() const { return mLife != nullptr; }

private:
    std::shared_ptr<LifeToken> mLife;
};

// Cast helper: a handle of a base to a handle of a derived type (null when not one).
template <class To, class From>
Ref<To> RefCast(const Ref<From>& r) {
    return Ref<To>(dynamic_cast<To*>(r.get()));
}

namespace detail {
// Sibling lists (a transform's children, a scene's roots) know each item's
// place: `slot(item)` is its index. A removal leaves a hole, so removing
// many siblings costs no search and no shifting; the list is compacted on
// its next read or at the end of the frame. Holes at the end go at once.
template <class T, class A, class Slot>
void AddSibling(std::vector<T*, A>& list, T* item, Slot slot) {
    slot(item) = static_cast<int32_t>(list.size());
    list.push_back(item);
}
// True when the list had no holes before.
template <class T, class A, class Slot>
bool RemoveSibling(std::vector<T*, A>& list, int32_t& holes, T* item, Slot slot) {
    const bool first = holes == 0;
    const auto i = static_cast<size_t>(slot(item));
    if (i < list.size() && list[i] == item) {
        list[i] = nullptr;
        ++holes;
    }
    while (!list.empty() && !list.back()) {
        list.pop_back();
        --holes;
    }
    return first && holes > 0;
}
template <class T, class A, class Slot>
void CompactSiblings(std::vector<T*, A>& list, int32_t& holes, Slot slot) {
    if (holes == 0) return;
    size_t k = 0;
    for (T* item : list) {
        if (!item) continue;
        list[k] = item;
        slot(item) = static_cast<int32_t>(k);
        ++k;
    }
    list.resize(k);
    holes = 0;
}
// Resolves a reference read from data; defined with the object model.
Object* ResolveRef(const Json& j, Visitor& v);
Json WriteRef(const Object* obj, Visitor& v);
// The T that a resolved object stands for (its GameObject, or a component on it).
template <class T>
T* RefTarget(Object* o);  // defined in GameObject.h
}  // namespace detail

class GameObject;

// Stored references: {"ref": "path/inside/the/file"} with an optional
// "component": "ClassName"; null for none.
template <class T>
struct FieldTraits<Ref<T>> {
    static Json Write(const Ref<T>& r, Visitor& v) { return detail::WriteRef(r.get(), v); }
    static void Read(const Json& j, Ref<T>& r, Visitor& v) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        T* t = detail::RefTarget<T>(detail::ResolveRef(j, v));
        if (!t) throw FieldError("reference " + j.dump() + " does not name a matching object or component");
        r = Ref<T>(t);
    }
};

// A reference into the cloned tree points at the copy; others stay.
template <class T>
struct FieldRemap<Ref<T>> {
    static void Remap(Ref<T>& r, Visitor& v) {
        T* t = r.get();
        if (!t || !v.Copy() || !v.Copy()->mapper()) return;
        if (Object* copy = v.Copy()->mapper()->Map(static_cast<const Object*>(t))) r = Ref<T>(static_cast<T*>(copy));
    }
};

}  // namespace engine
