#include "engine/core/Clone.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr const char* kCloneSuffix = "(Clone)";

// Original object or component -> its copy, sorted for lookup.
class CopyMap : public FieldCopy::Mapper, public ReferenceResolver {
public:
    mutable std::vector<std::pair<const Object*, Object*>> pairs;

    // All pairs are in; they are sorted on the first look-up (most copies never look one up).
    void Filled() { sorted = false; }
    Object* Map(const Object* original) const override {
        if (!sorted) {
            // Each original appears once: its address alone orders the pairs.
            std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            sorted = true;
        }
        auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                                   [](const auto& p, const Object* o) { return p.first < o; });
        return it != pairs.end() && it->first == original ? it->second : nullptr;
    }

    // Data round trip for components that cannot be copied field by field:
    // "c<i>" is a copy, "o<i>" an object outside the tree.
    Object* ResolveObject(const std::string& path) override {
        if (path.size() < 2) return nullptr;
        const size_t i = std::stoul(path.substr(1));
        return i < mNamed.size() ? mNamed[i] : nullptr;
    }
    std::string PathOf(const Object* obj) override {
        const GameObject* go = dynamic_cast<const GameObject*>(obj);
        if (!go) {
            if (auto* c = dynamic_cast<const Component*>(obj)) go = c->gameObject();
        }
        if (!go) return {};
        Object* copy = Map(go);
        mNamed.push_back(copy ? copy : const_cast<GameObject*>(go));
        return std::string(copy ? "c" : "o") + std::to_string(mNamed.size() - 1);
    }
    void ClearNamed() { mNamed.clear(); }

private:
    std::vector<Object*> mNamed;
    mutable bool sorted = false;
};

struct Pair {
    const Component* from;
    Component* to;
    size_t size;  // of the class, for telling its own fields from values elsewhere
    bool plainTransform = false;
};

// The buffers one copy needs, kept between copies.
struct Buffers {
    CopyMap map;
    std::vector<Pair> fields;
    std::vector<GameObject*> inactive;
    FieldCopy copy;
    Json scratch;
    void Clear() {
        map.pairs.clear();
        map.ClearNamed();
        fields.clear();
        inactive.clear();
    }
};

struct FactoryQuestion {};

// Copies' root names too long to be kept inside the string, shared by every
// copy of an original with the same name: a floor copies its few parts tens
// of thousands of times. Each slot keeps the last name that fell into it.
class CloneNames {
public:
    // Null when the name is short enough to be copied without an allocation.
    const std::shared_ptr<const std::string>& Of(const std::string& base) {
        static const std::shared_ptr<const std::string> none;
        if (base.size() + std::char_traits<char>::length(kCloneSuffix) <= kInline) return none;
        Slot& s = mSlots[(base.size() * 31u + static_cast<unsigned char>(base.back())) % kSlots];
        if (!s.name || s.base != base) {
            std::string name;
            name.reserve(base.size() + std::char_traits<char>::length(kCloneSuffix));
            name.append(base).append(kCloneSuffix);
            s.base = base;
            s.name = std::make_shared<const std::string>(std::move(name));
        }
        return s.name;
    }

private:
    static constexpr size_t kSlots = 64;
    static constexpr size_t kInline = 15;  // what a string holds without an allocation
    struct Slot {
        std::string base;
        std::shared_ptr<const std::string> name;
    };
    std::array<Slot, kSlots> mSlots;
};

}  // namespace

class ObjectCloner {
public:
    static GameObject* CopyTree(GameObject* original, std::string name, Transform* parent, Buffers& b,
                                const std::shared_ptr<const std::string>& shared = nullptr) {
        GameObject* go = GameObject::CreateUnder(std::move(name), parent);
        if (shared) go->mSharedName = shared;
        go->SetLayer(original->layer());
        go->SetTag(original->tag());
        b.map.pairs.emplace_back(original, go);
        ClassRegistry& registry = ClassRegistry::Get();
        for (const auto& holder : original->Components()) {
            Component* c = holder.get();
            if (c->IsDestroying()) continue;
            if (c == original->transform() && typeid(*c) == typeid(Transform)) {
                b.map.pairs.emplace_back(c, go->transform());
                b.fields.push_back({c, go->transform(), sizeof(Transform), true});
                continue;
            }
            const auto* entry = detail::PerClass<FactoryQuestion, const ClassRegistry::ClassEntry*>(
                &typeid(*c), [&] { return registry.ClassOf(c); });
            if (!entry || !entry->factory) {
                Log::Warn("Copy of " + original->name() + ": component " + c->GetTypeName() + " is left out");
                continue;
            }
            Component* made = go->Attach(entry->factory());
            if (auto* from = AsBehaviour(c)) static_cast<Behaviour*>(made)->SetEnabled(from->enabled());
            b.map.pairs.emplace_back(c, made);
            b.fields.push_back({c, made, entry->size});
        }
        if (const size_t n = original->transform()->Children().size()) go->transform()->mChildren.reserve(n);
        for (Transform* child : original->transform()->Children())
            if (!child->gameObject()->IsDestroying())
                CopyTree(child->gameObject(), child->gameObject()->name(), go->transform(), b);
        if (!original->activeSelf()) b.inactive.push_back(go);
        return go;
    }

    static void CopyFields(const Pair& p, const std::string& context, Buffers& b, const CloneOptions& options) {
        if (options.copyComponent && options.copyComponent(*p.from, *p.to)) return;
        if (p.plainTransform) {
            // What its field visit would copy, without the visit.
            auto* from = static_cast<const Transform*>(p.from);
            auto* to = static_cast<Transform*>(p.to);
            to->mLocalPosition = from->mLocalPosition;
            to->mLocalRotation = from->mLocalRotation;
            to->mLocalScale = from->mLocalScale;
            to->Changed();
            return;
        }
        b.copy.Begin(dynamic_cast<const void*>(p.from), p.size, &b.map);
        {
            Visitor capture(Visitor::Mode::Capture, b.scratch);
            capture.SetCopy(&b.copy);
            const_cast<Component*>(p.from)->VisitFields(capture);
        }
        if (!b.copy.failed) {
            Visitor apply(Visitor::Mode::Apply, b.scratch, context);
            apply.SetCopy(&b.copy);
            p.to->VisitFields(apply);
            for (const auto& e : apply.Errors()) Log::Error(e);
            if (!b.copy.failed) return;
        }
        // Through data, as a prefab would be read.
        Json data = Json::object();
        Visitor write(Visitor::Mode::Write, data, context, &b.map);
        const_cast<Component*>(p.from)->VisitFields(write);
        Visitor read(Visitor::Mode::Read, data, context, &b.map);
        p.to->VisitFields(read);
        for (const auto& e : read.Errors()) Log::Error(e);
    }
};

GameObject* Clone(GameObject* original, Transform* parent, const CloneOptions& options) {
    if (!original || !original->IsAlive()) return nullptr;
    // A copy made while another is being made (from a field's code) gets buffers of its own.
    static Buffers shared;
    static int depth = 0;
    std::unique_ptr<Buffers> own;
    if (depth > 0) own = std::make_unique<Buffers>();
    Buffers& b = own ? *own : shared;
    ++depth;
    b.Clear();
    World& world = World::Get();
    world.BeginBuild();
    static CloneNames names;
    const std::shared_ptr<const std::string>& sharedName = names.Of(original->name());
    std::string name;
    if (!sharedName) {
        name.reserve(original->name().size() + std::char_traits<char>::length(kCloneSuffix));
        name.append(original->name()).append(kCloneSuffix);
    }
    GameObject* root = ObjectCloner::CopyTree(original, std::move(name), parent, b, sharedName);
    b.map.Filled();
    const std::string& context = root->name();
    for (const Pair& p : b.fields)
        if (p.to->IsAlive()) ObjectCloner::CopyFields(p, context, b, options);
    for (auto* g : b.inactive) g->SetActive(false);
    if (!parent) {
        root->transform()->SetPosition(original->transform()->position());
        root->transform()->SetRotation(original->transform()->rotation());
    }
    world.EndBuild();
    --depth;
    return root;
}

ObjectPool::ObjectPool(GameObject* original, CloneOptions options) : mOriginal(original), mOptions(options) {}

GameObject* ObjectPool::Get(Transform* parent) {
    while (!mIdle.empty()) {
        Ref<GameObject> r = mIdle.back();
        mIdle.pop_back();
        GameObject* go = r.get();
        if (!go || go->IsDestroying()) continue;
        if (go->transform()->parent() != parent) go->transform()->SetParent(parent, false);
        go->SetActive(true);
        return go;
    }
    return Clone(mOriginal.get(), parent, mOptions);
}

void ObjectPool::Release(GameObject* copy) {
    if (!copy || !copy->IsAlive() || copy->IsDestroying()) return;
    copy->SetActive(false);
    mIdle.emplace_back(copy);
}

size_t ObjectPool::idleCount() const {
    return static_cast<size_t>(std::count_if(mIdle.begin(), mIdle.end(), [](const Ref<GameObject>& r) {
        return r && !r->IsDestroying();
    }));
}

}  // namespace engine
