#include "game/tilemap/TemplateCopy.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/Renderer.h"

namespace TileMap3D {

using namespace engine;

namespace {

// References from the template's fields to objects of the template point to
// the matching objects of the copy; other references stay as they are.
class CopyResolver : public ReferenceResolver {
public:
    // Template object -> its copy; trees are small, a list beats a hash map.
    std::vector<std::pair<const GameObject*, GameObject*>> copies;
    std::vector<Object*> outside;

    Object* ResolveObject(const std::string& path) override {
        if (path.size() < 2) return nullptr;
        size_t i = std::stoul(path.substr(1));
        if (path[0] == 'c') return i < inside.size() ? inside[i] : nullptr;
        if (path[0] == 'o') return i < outside.size() ? outside[i] : nullptr;
        return nullptr;
    }
    std::string PathOf(const Object* obj) override {
        const GameObject* go = dynamic_cast<const GameObject*>(obj);
        if (!go) {
            if (auto* c = dynamic_cast<const Component*>(obj)) go = c->gameObject();
        }
        if (!go) return {};
        for (const auto& [from, to] : copies) {
            if (from != go) continue;
            inside.push_back(to);
            return "c" + std::to_string(inside.size() - 1);
        }
        outside.push_back(const_cast<GameObject*>(go));
        return "o" + std::to_string(outside.size() - 1);
    }

private:
    std::vector<Object*> inside;
};

constexpr std::string_view kCloneSuffix = "(Clone)";

// What a copy takes over from its template's object, transform, mesh filter
// and mesh renderer, whether the copy is new or refitted.
void CopyObjectState(const GameObject* from, GameObject* to) {
    to->SetLayer(from->layer());
    to->SetTag(from->tag());
}
void CopyLocalPose(const Transform* from, Transform* to) {
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
}
void CopyMeshState(const MeshFilter* from, MeshFilter* to) {
    if (to->sharedMesh() != from->sharedMesh()) to->SetSharedMesh(from->sharedMesh());
}
void CopyMeshState(const MeshRenderer* from, MeshRenderer* to) {
    if (to->sharedMaterials() != from->sharedMaterials()) to->SetSharedMaterials(from->sharedMaterials());
    to->SetEnabled(from->enabled());
}

struct FieldCopy {
    Component* from;
    Ref<Component> to;
};

GameObject* CopyTree(GameObject* original, Transform* parent, CopyResolver& resolver, std::vector<FieldCopy>& fields,
                     std::vector<GameObject*>& inactive) {
    GameObject* go = GameObject::Create(original->name());
    if (parent) go->transform()->SetParent(parent, false);
    CopyObjectState(original, go);
    resolver.copies.emplace_back(original, go);
    for (const auto& holder : original->Components()) {
        Component* c = holder.get();
        if (c->IsDestroying()) continue;
        if (detail::IsExactly<Transform>(c)) continue;
        if (detail::IsExactly<MeshFilter>(c)) {
            CopyMeshState(static_cast<MeshFilter*>(c), go->AddComponent<MeshFilter>());
            continue;
        }
        if (detail::IsExactly<MeshRenderer>(c)) {
            CopyMeshState(static_cast<MeshRenderer*>(c), go->AddComponent<MeshRenderer>());
            continue;
        }
        const std::string& cls = c->GetTypeName();
        Component* made = ClassRegistry::Get().FindClass(cls) ? go->AddComponent(cls) : nullptr;
        if (!made) {
            Log::Warn("Copy of " + original->name() + ": component " + cls + " is left out");
            continue;
        }
        if (auto* b = dynamic_cast<Behaviour*>(c)) static_cast<Behaviour*>(made)->SetEnabled(b->enabled());
        fields.push_back({c, Ref<Component>(made)});
    }
    Transform* t = go->transform();
    const Transform* ot = original->transform();
    CopyLocalPose(ot, t);
    for (Transform* child : ot->Children()) {
        if (!child->gameObject()->IsDestroying()) CopyTree(child->gameObject(), t, resolver, fields, inactive);
    }
    if (!original->activeSelf()) inactive.push_back(go);
    return go;
}

// The live components of a plain mesh object, or 0 when it has others or has
// children.
size_t PlainParts(const GameObject* go, std::array<Component*, 3>& out) {
    for (const Transform* child : go->transform()->Children())
        if (!child->gameObject()->IsDestroying()) return 0;
    size_t n = 0;
    for (const auto& holder : go->Components()) {
        Component* c = holder.get();
        if (c->IsDestroying()) continue;
        if (n == out.size() || !(detail::IsExactly<Transform>(c) || detail::IsExactly<MeshFilter>(c) ||
                                 detail::IsExactly<MeshRenderer>(c)))
            return 0;
        out[n++] = c;
    }
    return n;
}

}  // namespace

bool RefitCopy(GameObject* copy, GameObject* original) {
    if (!copy || !original || !copy->IsAlive() || !original->IsAlive() || copy->IsDestroying()) return false;
    if (copy->activeSelf() != original->activeSelf()) return false;
    std::array<Component*, 3> mine{}, theirs{};
    const size_t n = PlainParts(copy, mine);
    if (n == 0 || PlainParts(original, theirs) != n) return false;
    // Both hold only those three classes, so matching kinds are matching classes.
    for (size_t i = 0; i < n; ++i)
        if (detail::IsExactly<MeshFilter>(mine[i]) != detail::IsExactly<MeshFilter>(theirs[i]) ||
            detail::IsExactly<MeshRenderer>(mine[i]) != detail::IsExactly<MeshRenderer>(theirs[i]))
            return false;

    const std::string& name = copy->name();
    const std::string& base = original->name();
    if (name.size() != base.size() + kCloneSuffix.size() || name.compare(0, base.size(), base) != 0 ||
        std::string_view(name).substr(base.size()) != kCloneSuffix)
        copy->SetName(base + std::string(kCloneSuffix));
    CopyObjectState(original, copy);
    for (size_t i = 0; i < n; ++i) {
        if (detail::IsExactly<MeshFilter>(mine[i]))
            CopyMeshState(static_cast<MeshFilter*>(theirs[i]), static_cast<MeshFilter*>(mine[i]));
        else if (detail::IsExactly<MeshRenderer>(mine[i]))
            CopyMeshState(static_cast<MeshRenderer*>(theirs[i]), static_cast<MeshRenderer*>(mine[i]));
        mine[i]->RenewIdentity();
    }
    copy->RenewIdentity();
    CopyLocalPose(original->transform(), copy->transform());
    return true;
}

GameObject* CopyTemplate(GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) return nullptr;
    World& world = World::Get();
    world.BeginBuild();
    CopyResolver resolver;
    std::vector<FieldCopy> fields;
    std::vector<GameObject*> inactive;
    GameObject* root = CopyTree(original, parent, resolver, fields, inactive);
    root->SetName(original->name() + std::string(kCloneSuffix));
    for (auto& f : fields) {
        Component* to = f.to.get();
        if (!to) continue;
        Json data = Json::object();
        Visitor w(Visitor::Mode::Write, data, original->name(), &resolver);
        f.from->VisitFields(w);
        Visitor r(Visitor::Mode::Read, data, original->name() + std::string(kCloneSuffix) + ": " + to->GetTypeName(), &resolver);
        to->VisitFields(r);
        for (const auto& e : r.Errors()) Log::Error(e);
    }
    for (auto* g : inactive) g->SetActive(false);
    if (!parent) {
        root->transform()->SetPosition(original->transform()->position());
        root->transform()->SetRotation(original->transform()->rotation());
    }
    world.EndBuild();
    return root;
}

GameObject* CopyTemplate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent) {
    GameObject* go = CopyTemplate(original, parent);
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

}  // namespace TileMap3D
