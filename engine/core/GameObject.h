#pragma once
// Scene objects: a GameObject owns its components (the first is always its
// Transform) and, through the Transform, its children.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;

// An object's components, its transform first (in pooled memory, as the objects are).
using ComponentList = std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>>;

class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene.
    static GameObject* Create(const std::string& name = "New Game Object");
    // Create, then SetParent(parent, false), without passing through the scene's roots.
    static GameObject* CreateUnder(std::string name, Transform* parent);
    ~GameObject() override;

    const std::string& name() const override { return mSharedName ? *mSharedName : mName; }
    void SetName(const std::string& n) override {
        mName = n;
        mSharedName.reset();
    }
    void SetName(std::string&& n) {
        mName = std::move(n);
        mSharedName.reset();
    }
    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool value);
    int32_t layer() const { return mLayer; }
    void SetLayer(int32_t l) { mLayer = l; }
    const std::string& tag() const { return mTag; }
    void SetTag(const std::string& t);
    bool CompareTag(const std::string& t) const { return mTag == t; }

    Transform* transform() const { return mTransform; }
    GameObject* gameObject() { return this; }
    Scene* scene() const;

    template <class T>
    T* AddComponent();
    // By registered class name; nullptr (with a log line) for an unknown name.
    Component* AddComponent(const std::string& className);

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const std::string& className) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self and descendants in hierarchy order (depth first).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const ComponentList& Components() const { return mComponents; }
    // Bumped whenever a component comes or goes (a cache key).
    uint32_t ComponentsVersion() const { return mComponentsVersion; }

    // Calls `method` on every component of this object that has it; no receiver required.
    void SendMessage(const std::string& method) const;
    void SendMessage(const std::string& method, const std::string& arg) const;
    // An int argument, for receivers that take an int (a text one sees its digits).
    void SendMessage(const std::string& method, int32_t arg) const;
    // The same, on this object and all its descendants (active ones).
    void BroadcastMessage(const std::string& method) const;

    // First active object with this name, or a path "a/b/c" from a root.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Object;
    friend class ObjectCloner;
    GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> c);
    void AttachFirstTransform();
    static void AddInstance(Component* c);
    static void RemoveInstance(Component* c);
    void LeaveTagGroup();
    // Visits the objects with a tag in world order until `visit` says false.
    static void VisitTagged(const std::string& tag, const std::function<bool(GameObject*)>& visit);
    void UpdateActiveInHierarchy(bool parentActive);
    // The children's part of a change of this object's active state.
    void UpdateChildrenActive(bool active);
    static void UpdateActiveOf(Transform* const* list, size_t n, bool active);
    // Asks for the lines a walk reads first (a hint; reads nothing itself).
    static void PrefetchHot(const GameObject* go);
    void CollectComponents(const std::type_info* want, bool (*test)(Component*), bool includeInactive,
                           std::vector<Component*>& out) const;

    // What walks of many objects read comes first, in one cache line.
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    int32_t mLayer = 0;
    Transform* mTransform = nullptr;
    ComponentList mComponents;
    Scene* mScene = nullptr;
    int32_t mWorldIndex = -1;
    int32_t mTagSlot = -1;
    void* mTagGroup = nullptr;
    uint32_t mComponentsVersion = 0;
    std::string mName;
    // A name held by many copies (a copy's "<name>(Clone)"); wins over mName.
    std::shared_ptr<const std::string> mSharedName;
    // From a view: its length is known here, no scan of the text per object.
    std::string mTag{std::string_view{"Untagged"}};
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    return static_cast<T*>(Attach(std::make_unique<T>()));
}

namespace detail {
// The answer to a question about a run-time class, kept for each class: hot
// loops then compare type pointers instead of walking the class tree or
// comparing class names. `Question` names the question.
template <class Question, class Answer, class Ask>
Answer PerClass(const std::type_info* exact, Ask ask) {
    thread_local std::vector<std::pair<const std::type_info*, Answer>> known;
    for (const auto& [type, answer] : known)
        if (type == exact) return answer;
    known.emplace_back(exact, ask());
    return known.back().second;
}

template <class T>
struct AsQuestion {};
template <class T>
struct ExactlyQuestion {};

// dynamic_cast<T*> of a component. A base sits at the same offset in every
// object of one most-derived class, so the offset is what is kept.
template <class T>
T* ComponentAs(Component* c) {
    const std::type_info* exact = &typeid(*c);
    if constexpr (std::is_base_of_v<Component, T>) {
        if (exact == &typeid(T)) return static_cast<T*>(c);
    }
    const auto offset = PerClass<AsQuestion<T>, std::optional<std::ptrdiff_t>>(
        exact, [c]() -> std::optional<std::ptrdiff_t> {
            T* t = dynamic_cast<T*>(c);
            if (!t) return std::nullopt;
            return reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
        });
    return offset ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + *offset) : nullptr;
}

// typeid(*c) == typeid(T).
template <class T>
bool IsExactly(const Component* c) {
    const std::type_info* exact = &typeid(*c);
    if (exact == &typeid(T)) return true;
    return PerClass<ExactlyQuestion<T>, bool>(exact, [exact] { return *exact == typeid(T); });
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    // A component class outside the transform's line is never the transform.
    constexpr bool skipTransform = std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T> &&
                                   !std::is_base_of_v<T, Transform>;
    for (const auto& c : mComponents) {
        if (c->IsDestroying()) continue;
        if constexpr (skipTransform) {
            if (c.get() == mTransform) continue;
        }
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : mComponents) {
        if (c->IsDestroying()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : mTransform->Children())
        if (T* t = ch->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    CollectComponents(&typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, includeInactive,
                      all);
    std::vector<T*> out;
    out.reserve(all.size());
    for (auto* c : all) out.push_back(dynamic_cast<T*>(c));
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        if (!g->activeInHierarchy() && g != this) continue;
        if (auto* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const GameObject* g = this; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        if (!includeInactive && !g->activeInHierarchy()) continue;
        for (auto* t : g->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

namespace detail {
template <class T>
T* RefTarget(Object* o) {
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* g = dynamic_cast<GameObject*>(o)) return g;
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
        return nullptr;
    } else {
        if (auto* t = dynamic_cast<T*>(o)) return t;
        if (auto* g = dynamic_cast<GameObject*>(o)) return g->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->GetComponent<T>();
        return nullptr;
    }
}
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
    return gameObject()->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject()->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject()->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject()->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject()->GetComponentInParent<T>();
}
template <class T>
T* Component::AddComponent() const {
    return gameObject()->AddComponent<T>();
}

}  // namespace engine
