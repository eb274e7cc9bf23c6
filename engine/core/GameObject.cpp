/*
 * Builds game objects, attaches components to them, switches them on and off through the tree, and
 * finds or messages them by name, tag or method. A new object gets its transform first and is then
 * registered with the World, which also receives the activation, destruction, coroutine and invoke
 * requests made here. Attached components enter a list for their exact class, and tagged objects a
 * group for their tag. Both kinds of list are static, and each member remembers its own slot, so
 * it can leave without a search. Changes to tags, components or active state raise sStateVersion.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SmallList.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Callers increment before they read, so the first object gets id 1 and 0 is not handed out at the
// start.
int32_t& NextId() {
    static int32_t id = 0;
    return id;
}

// The lists in order of creation, so a list's id is its index here. The pointers are borrowed from
// ListsByType, which owns the lists.
std::vector<detail::InstanceList*>& Lists() {
    static std::vector<detail::InstanceList*> lists;
    return lists;
}
// By type identity: one program, so one type_info object per class.
std::unordered_map<const std::type_info*, std::unique_ptr<detail::InstanceList>>& ListsByType() {
    // Each list is held by pointer, so its address stays the same when the map grows. Components,
    // Lists() and the recent table in AddInstance all keep raw pointers to it.
    static std::unordered_map<const std::type_info*, std::unique_ptr<detail::InstanceList>> map;
    return map;
}

// The objects with one tag; sorted into world order on the next look after
// an object joined out of order, and holes closed then.
struct TagGroup {
    // An object that leaves can leave a null entry behind, so the slots of the others stay valid.
    // holes counts these entries.
    std::vector<GameObject*> items;
    int32_t holes = 0;
    bool unsorted = false;
};
// Growing an unordered_map does not move its elements, and no group is erased here, so an object
// can keep a plain pointer to its group in mTagGroup.
std::unordered_map<std::string, TagGroup>& TagGroups() {
    static std::unordered_map<std::string, TagGroup> map;
    return map;
}
// Objects with this tag join no group. VisitTagged finds them by walking the whole world instead.
const std::string kUntagged = "Untagged";
}  // namespace

namespace detail {
const std::vector<InstanceList*>& InstanceLists() { return Lists(); }
void CompactInstances(InstanceList& list) {
    // The lambda tells the shared sibling code which field holds a component's place in this list.
    // Tag groups pass mTagSlot in the same way.
    CompactSiblings(list.items, list.holes, [](Component* c) -> int32_t& { return c->mInstanceSlot; });
}
}  // namespace detail

void GameObject::AddInstance(Component* c) {
    // Every object has one; asked for through the objects. (The flag first:
    // comparing classes of different names compares the names.)
    if (c->mIsTransform && typeid(*c) == typeid(Transform)) return;
    // This is the dynamic type, so a component is listed under its exact class and not under its
    // bases. It has to be fully constructed by now.
    const std::type_info* type = &typeid(*c);
    // The lists of the classes met last, by type identity, at hand without
    // the map (lists live as long as the program).
    static constexpr size_t kRecent = 8;
    static const std::type_info* recentType[kRecent] = {};
    static detail::InstanceList* recentList[kRecent] = {};
    // The low four bits are dropped because aligned addresses differ little there. For example, a
    // type at 0x1230 gives 0x123, which is 291, and 291 % 8 is entry 3. Two classes that share an
    // entry push each other out, which costs only a map lookup.
    const size_t at = (reinterpret_cast<uintptr_t>(type) >> 4) % kRecent;
    detail::InstanceList* list = recentType[at] == type ? recentList[at] : nullptr;
    if (!list) {
        auto& slot = ListsByType()[type];
        if (!slot) {
            slot = std::make_unique<detail::InstanceList>();
            slot->type = type;
            // Taken before the push below, so the id equals the index the list is about to get.
            slot->id = Lists().size();
            Lists().push_back(slot.get());
        }
        list = slot.get();
        recentType[at] = type;
        recentList[at] = list;
    }
    // Remembered for RemoveInstance, which runs from ~Component. By then typeid would name
    // Component and no longer the class the list was chosen by.
    c->mInstanceList = list;
    detail::AddSibling(list->items, c, [](Component* x) -> int32_t& { return x->mInstanceSlot; });
}

void GameObject::RemoveInstance(Component* c) {
    // Null for a plain Transform, which AddInstance skips, and for a component that was never
    // attached.
    if (!c->mInstanceList) return;
    detail::RemoveSibling(c->mInstanceList->items, c->mInstanceList->holes, c,
                          [](Component* x) -> int32_t& { return x->mInstanceSlot; });
    c->mInstanceList = nullptr;
}

void GameObject::SetTag(const std::string& t) {
    if (t == mTag) return;
    ++sStateVersion;
    // Has to come before the new group is joined, because AddSibling gives mTagSlot a new meaning
    // and the old group still needs the old slot.
    LeaveTagGroup();
    mTag = t;
    if (t == kUntagged) return;
    auto* g = &TagGroups()[t];
    // Only the last entry is compared. If it has world index 9, an object with index 12 keeps the
    // order, while one with index 4 marks the group for sorting at the next look.
    if (!g->items.empty() && g->items.back() && g->items.back()->mWorldIndex > mWorldIndex) g->unsorted = true;
    mTagGroup = g;
    detail::AddSibling(g->items, this, [](GameObject* x) -> int32_t& { return x->mTagSlot; });
}

void GameObject::LeaveTagGroup() {
    if (!mTagGroup) return;
    auto* g = static_cast<TagGroup*>(mTagGroup);
    detail::RemoveSibling(g->items, g->holes, this, [](GameObject* x) -> int32_t& { return x->mTagSlot; });
    mTagGroup = nullptr;
}

// Calls visit for each object with the tag until it returns false. The group's own list is walked,
// not a copy, so visit must not change tags or create objects with this tag. The callers in this
// file only read and collect.
void GameObject::VisitTagged(const std::string& tag, const std::function<bool(GameObject*)>& visit) {
    if (tag == kUntagged) {
        for (auto* go : World::Get().AllObjects())
            if (go && go->mTag == tag && !visit(go)) return;
        return;
    }
    auto it = TagGroups().find(tag);
    if (it == TagGroups().end()) return;
    TagGroup& g = it->second;
    auto slot = [](GameObject* x) -> int32_t& { return x->mTagSlot; };
    if (g.unsorted) {
        // Null entries go first, since the comparison below reads mWorldIndex through every
        // pointer.
        std::erase(g.items, nullptr);
        g.holes = 0;
        std::stable_sort(g.items.begin(), g.items.end(),
                         [](const GameObject* a, const GameObject* b) { return a->mWorldIndex < b->mWorldIndex; });
        // Sorting moved the objects, so each must learn its new slot, or LeaveTagGroup would later
        // take out the wrong entry.
        for (size_t i = 0; i < g.items.size(); ++i) slot(g.items[i]) = static_cast<int32_t>(i);
        g.unsorted = false;
    }
    // The loop below passes entries on without a null test, so holes have to be closed here also
    // when no sort was needed.
    detail::CompactSiblings(g.items, g.holes, slot);
    for (GameObject* go : g.items)
        if (!visit(go)) return;
}

Object::Object() : mInstanceId(++NextId()) {}
Object::~Object() {
    // There is a token only if someone asked for one. Holders share it and can still read alive
    // after the object's memory is gone.
    if (mLife) {
        mLife->alive = false;
        ++sDeaths;
    }
}

void Object::RenewIdentity() {
    // With no handle out, no one can tell the old token from a new one.
    if (mLife.use_count() > 1) {
        mLife->alive = false;
        ++sDeaths;
        // The old handles keep the dead token to themselves, and this object goes on without it,
        // so they do not come back to life with the new id.
        mLife.reset();
    }
    mInstanceId = ++NextId();
    // A handle held for a build's end would read as null now: so does the entry.
    if (mPendingBuilds) World::Get().ForgetPending(this);
}

void Object::Destroy(Object* obj, float delay) {
    if (obj) World::Get().ScheduleDestroy(obj, delay);
}
void Object::DestroyImmediate(Object* obj) {
    if (obj) World::Get().DestroyNow(obj);
}
// Accepts a game object or an attached component and ignores anything else. The whole tree is
// moved from its root, even when obj is deep inside it.
void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go) return;
    Transform* root = go->transform()->root();
    GameObject* rootGo = root->gameObject();
    Scene* persistent = World::Get().PersistentScene();
    Scene* old = rootGo->mScene;
    if (old == persistent) return;
    root->Unlink();
    root->Link(nullptr, persistent);
    // Each object stores its scene itself, so relinking the root is not enough and every
    // descendant must be updated. An explicit stack replaces recursion, so a deep tree does not
    // use up the call stack.
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->mScene = persistent;
        for (auto* c : t->Children()) stack.push_back(c);
    }
}

// Most objects carry a transform and one to three components.
GameObject::GameObject(std::string name) : mName(std::move(name)) { mComponents.reserve(4); }
// Without this the tag group would keep a pointer to a deleted object.
GameObject::~GameObject() { LeaveTagGroup(); }

// What Attach does for the first component, a plain transform, without its
// questions: no class list to join, nothing to take the place of.
void GameObject::AttachFirstTransform() {
    auto t = std::make_unique<Transform>();
    Transform* raw = t.get();
    raw->mGameObject = this;
    ++mComponentsVersion;
    ++sStateVersion;
    mTransform = raw;
    // mComponents owns the transform and mTransform only borrows it. It is the first entry, a
    // place Attach also keeps for transforms.
    mComponents.push_back(std::move(t));
    raw->OnAttached();
}

GameObject* GameObject::Create(const std::string& name) {
    auto* go = new GameObject(name);
    go->AttachFirstTransform();
    World::Get().Register(go);
    return go;
}

// Creates the object directly as a child of parent, or like Create when parent is null.
GameObject* GameObject::CreateUnder(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    go->AttachFirstTransform();
    if (!parent) {
        World::Get().Register(go);
        return go;
    }
    World::Get().Register(go, false);
    Transform* t = go->mTransform;
    t->mParent = parent;
    go->mScene = parent->gameObject()->mScene;
    t->Link(parent, go->mScene);
    t->Changed();
    // Comes last because it can run activation hooks, which should find the parent, scene and
    // links already in place.
    go->UpdateActiveInHierarchy(parent->gameObject()->activeInHierarchy());
    return go;
}

Scene* GameObject::scene() const { return mScene; }

// Takes ownership of the component and returns a borrowed pointer to it. Transforms return early,
// so only other components are reported through OnComponentAdded.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->mGameObject = this;
    ++mComponentsVersion;
    ++sStateVersion;
    AddInstance(raw);
    if (raw->mIsTransform) {
        auto* t = static_cast<Transform*>(raw);
        if (mTransform && mTransform != t) {
            // A derived transform (a UI rectangle) takes the place of the plain one.
            Transform* old = mTransform;
            t->mLocalPosition = old->mLocalPosition;
            t->mLocalRotation = old->mLocalRotation;
            t->mLocalScale = old->mLocalScale;
            t->mParent = old->mParent;
            // The child list is copied with its null entries and their count, so every child's
            // mSiblingIndex still points at its own slot.
            t->mChildren = old->mChildren;
            t->mChildHoles = old->mChildHoles;
            t->mSiblingIndex = old->mSiblingIndex;
            for (auto* ch : t->mChildren)
                if (ch) ch->mParent = t;
            // Overwrites the old transform's slot in the parent, which keeps the sibling order
            // without unlinking and linking again.
            if (t->mParent) t->mParent->mChildren[static_cast<size_t>(old->mSiblingIndex)] = t;
            old->mParent = nullptr;
            old->mChildren.clear();
            old->mChildHoles = 0;
            mTransform = t;
            for (auto& slot : mComponents) {
                if (slot.get() == old) {
                    // Must come before the next line, which destroys the old transform. After that
                    // only raw may be used, since c has been moved from.
                    old->MarkDead();
                    slot = std::move(c);
                    raw->OnAttached();
                    return raw;
                }
            }
        }
        mTransform = t;
        mComponents.insert(mComponents.begin(), std::move(c));
        raw->OnAttached();
        return raw;
    }
    mComponents.push_back(std::move(c));
    raw->OnAttached();
    World::Get().OnComponentAdded(raw);
    return raw;
}

Component* GameObject::AddComponent(const std::string& className) {
    auto c = ClassRegistry::Get().Create(className);
    if (!c) {
        Log::Error("AddComponent: no component class named \"" + className + "\" on " + name());
        return nullptr;
    }
    return Attach(std::move(c));
}

// Looks for the exact class first, so an exact match wins even if a derived component was added
// earlier. Returns null for a class name the registry does not know.
Component* GameObject::GetComponent(const std::string& className) const {
    auto* entry = ClassRegistry::Get().FindClass(className);
    if (!entry) return nullptr;
    for (const auto& c : mComponents) {
        if (!c->IsDestroying() && std::type_index(typeid(*c)) == entry->type) return c.get();
    }
    // A base class name matches derived components too.
    for (const auto& c : mComponents) {
        if (!c->IsDestroying() && entry->isInstance(c.get())) return c.get();
    }
    return nullptr;
}

void GameObject::SetActive(bool value) {
    if (mActiveSelf == value) return;
    mActiveSelf = value;
    // An object without a parent counts as having an active one, so a root's state depends on
    // mActiveSelf alone.
    bool parentActive = !mTransform->parent() || mTransform->parent()->gameObject()->activeInHierarchy();
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && mActiveSelf;
    // Stopping here also spares the subtree, because children depend only on this object's
    // resulting state. For example, when a parent is enabled over a child with mActiveSelf false,
    // the child goes from false to false and nothing below it is visited.
    if (now == mActiveInHierarchy) return;
    // Children change before or after this object so that hooks see a
    // consistent hierarchy: enabling goes top-down, disabling bottom-up.
    ++sStateVersion;
    World& world = World::Get();
    // Most objects are leaves: the children's walk is skipped without a call.
    __builtin_prefetch(mComponents.data());
    if (now) {
        mActiveInHierarchy = true;
        world.OnHierarchyActivation(this, true);
        if (!mTransform->mChildren.empty()) UpdateChildrenActive(true);
    } else {
        // The flag is cleared last, so activeInHierarchy() still answers true for this object
        // while its children and its own hooks are being disabled.
        if (!mTransform->mChildren.empty()) UpdateChildrenActive(false);
        world.OnHierarchyActivation(this, false);
        mActiveInHierarchy = false;
    }
}

void GameObject::UpdateChildrenActive(bool active) {
    // Asked for through Children() because mChildren may hold null entries, and UpdateActiveOf
    // does not test for them.
    const std::vector<Transform*>& now = mTransform->Children();
    const size_t n = now.size();
    if (n == 0) return;
    // Hooks may add, remove or move children: walk the ones there now.
    constexpr size_t kOnStack = 8;
    // Up to 8 children are copied to the stack, and from 9 on the copy costs an allocation.
    if (n > kOnStack) {
        std::vector<Transform*> copy(now);
        UpdateActiveOf(copy.data(), n, active);
        return;
    }
    Transform* copy[kOnStack];
    std::copy(now.begin(), now.end(), copy);
    UpdateActiveOf(copy, n, active);
}

// Needs n to be at least 1, as list[0] is read before the loop. UpdateChildrenActive returns early
// for an empty list.
void GameObject::UpdateActiveOf(Transform* const* list, size_t n, bool active) {
    // Large trees are walked at the speed of memory: what the next steps
    // read is asked for ahead (hints only, nothing changes).
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < n && i < kAhead; ++i) __builtin_prefetch(&list[i]->mGameObject);
    PrefetchHot(list[0]->gameObject());
    for (size_t i = 0; i < n; ++i) {
        // Works in two stages, since an object's address must be loaded before its fields can be
        // asked for. With n = 10 and i = 2, this asks for the object pointer of entry 6, and the
        // lines below for the fields of entry 3.
        if (i + kAhead < n) __builtin_prefetch(&list[i + kAhead]->mGameObject);
        if (i + 1 < n) {
            PrefetchHot(list[i + 1]->gameObject());
            __builtin_prefetch(&list[i + 1]->mChildren);
        }
        list[i]->gameObject()->UpdateActiveInHierarchy(active);
    }
}

void GameObject::PrefetchHot(const GameObject* go) {
    __builtin_prefetch(&go->mActiveSelf);
    __builtin_prefetch(&go->mComponents);
}

void GameObject::CollectComponents(const std::type_info*, bool (*test)(Component*), bool includeInactive,
                                   std::vector<Component*>& out) const {
    // Ends the walk for the whole subtree, which loses nothing, since no object below an inactive
    // one is active.
    if (!includeInactive && !mActiveInHierarchy) return;
    for (const auto& c : mComponents) {
        if (!c->IsDestroying() && test(c.get())) out.push_back(c.get());
    }
    // Matches are appended to out parent first, then child by child. The type argument is not
    // used, so null is passed down.
    for (auto* ch : mTransform->Children()) ch->gameObject()->CollectComponents(nullptr, test, includeInactive, out);
}

namespace {
void Send(const ComponentList& components, const std::string& method, const MessageArg& arg) {
    const ClassRegistry& registry = ClassRegistry::Get();
    const ClassRegistry::MethodsOfName* methods = registry.Methods(method);
    if (!methods) return;
    // A receiver may add or remove components: walk a snapshot, skipping the dead.
    SmallList<Component*> list;
    for (const auto& c : components) list.push_back(c.get());
    // A receiver may delete a later component in the snapshot. Holding the tokens keeps the alive
    // flags readable even then.
    SmallList<std::shared_ptr<LifeToken>> lives;
    for (auto* c : list) lives.push_back(c->Life());
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = *(list.begin() + i);
        // The token is tested first because c may already be freed, and IsDestroying() would then
        // read dead memory. Components added during the walk do not get this message.
        if ((*(lives.begin() + i))->alive && !c->IsDestroying()) registry.Call(c, *methods, arg);
    }
}
}  // namespace

void GameObject::SendMessage(const std::string& method) const { Send(mComponents, method, MessageArg::None()); }

void GameObject::SendMessage(const std::string& method, const std::string& arg) const {
    Send(mComponents, method, MessageArg::Text(arg));
}

void GameObject::SendMessage(const std::string& method, int32_t arg) const {
    // Numbers travel as text, so 5 arrives at the registry as "5".
    Send(mComponents, method, MessageArg::Text(std::to_string(arg)));
}

void GameObject::BroadcastMessage(const std::string& method) const {
    if (!mActiveInHierarchy) return;
    SendMessage(method);
    // Walks a copy, since a receiver may add, move or remove children while the message goes down.
    for (auto* ch : std::vector<Transform*>(mTransform->Children())) ch->gameObject()->BroadcastMessage(method);
}

// Finds active objects only. A leading slash is dropped, so "/A/B" becomes root "A" and the rest
// "B". Text without a further slash is a plain name and matches at any depth.
GameObject* GameObject::Find(const std::string& nameOrPath) {
    std::string path = nameOrPath;
    if (!path.empty() && path[0] == '/') path = path.substr(1);
    auto slash = path.find('/');
    std::string first = slash == std::string::npos ? path : path.substr(0, slash);
    if (slash != std::string::npos) {
        for (auto& scene : World::Get().Scenes()) {
            for (auto* root : scene->GetRootGameObjects()) {
                // Roots may share a name, so the search goes on to the next one when the rest of
                // the path leads nowhere under this one.
                if (root->IsDestroying() || root->name() != first) continue;
                Transform* t = root->transform()->Find(path.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        }
        return nullptr;
    }
    for (auto* go : World::Get().AllObjects()) {
        if (go && !go->IsDestroying() && go->activeInHierarchy() && go->name() == path) return go;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    VisitTagged(tag, [&found, &tag](GameObject* go) {
        // Returning true moves on to the next object, and the false below stops the walk at the
        // first match.
        if (go->IsDestroying() || !go->activeInHierarchy() || go->mTag != tag) return true;
        found = go;
        return false;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    VisitTagged(tag, [&out, &tag](GameObject* go) {
        if (!go->IsDestroying() && go->activeInHierarchy() && go->mTag == tag) out.push_back(go);
        return true;
    });
    return out;
}

// Component

Component::~Component() {
    GameObject::RemoveInstance(this);
    if (mPendingBuilds) World::Get().ForgetPending(this);
}
Transform* Component::transform() const { return mGameObject ? mGameObject->transform() : nullptr; }
// Unlike transform(), this and the other forwarding calls below need the component to be attached,
// as they use mGameObject without a null test.
const std::string& Component::name() const { return mGameObject->name(); }
void Component::SetName(const std::string& n) { mGameObject->SetName(n); }
const std::string& Component::tag() const { return mGameObject->tag(); }
bool Component::CompareTag(const std::string& t) const { return mGameObject->CompareTag(t); }

const std::string& Component::GetTypeName() const {
    if (auto* n = ClassRegistry::Get().NameOf(typeid(*this))) return *n;
    // Static because a reference is returned, which has to outlive the call.
    static const std::string unknown = "Component";
    return unknown;
}

void Component::SendMessage(const std::string& method) const { mGameObject->SendMessage(method); }
void Component::SendMessage(const std::string& method, const std::string& arg) const {
    mGameObject->SendMessage(method, arg);
}
void Component::SendMessage(const std::string& method, int32_t arg) const { mGameObject->SendMessage(method, arg); }

// Behaviour

Behaviour::Behaviour() { mIsBehaviour = true; }
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (mEnabled == value) return;
    // Set before the World is told, so code that runs from that call already sees the new value.
    mEnabled = value;
    ++sStateVersion;
    World::Get().BehaviourEnabledChanged(this, value);
}

bool Behaviour::isActiveAndEnabled() const {
    return mEnabled && gameObject() && gameObject()->activeInHierarchy() && !IsDestroying();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }
void Behaviour::StopCoroutine(const RoutineHandle& handle) { World::Get().StopRoutine(handle); }
void Behaviour::StopAllCoroutines() { World::Get().StopRoutinesOf(this); }

// Passes -1 where InvokeRepeating passes its repeat rate.
void Behaviour::Invoke(const std::string& method, float time) { World::Get().AddInvoke(this, method, time, -1); }
void Behaviour::InvokeRepeating(const std::string& method, float time, float repeatRate) {
    World::Get().AddInvoke(this, method, time, repeatRate);
}
// A null method stands for all of this behaviour's invokes, while the overload with a name passes
// its address. IsInvoking works the same way.
void Behaviour::CancelInvoke() { World::Get().CancelInvokes(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) { World::Get().CancelInvokes(this, &method); }
bool Behaviour::IsInvoking() const { return World::Get().HasInvoke(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& method) const { return World::Get().HasInvoke(this, &method); }

// A handle without a state counts as not running.
bool RoutineHandle::IsRunning() const { return mState && mState->running; }

}  // namespace engine
