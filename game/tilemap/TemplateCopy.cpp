#include "game/tilemap/TemplateCopy.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clone.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/Renderer.h"

namespace TileMap3D {

using namespace engine;

namespace {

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
    if (to->sharedMaterials() != from->sharedMaterials()) to->ShareMaterials(*from);
    to->SetEnabled(from->enabled());
}

// Which of the plain mesh object's classes a component is exactly, asked
// once per class.
enum class Kind : uint8_t { Other, Transform, Filter, Renderer };
struct KindQuestion {};
Kind KindOf(const Component* c) {
    // The usual answers by type identity, without the per-class table.
    const std::type_info* exact = &typeid(*c);
    if (exact == &typeid(MeshFilter)) return Kind::Filter;
    if (exact == &typeid(MeshRenderer)) return Kind::Renderer;
    if (exact == &typeid(Transform)) return Kind::Transform;
    return detail::PerClass<KindQuestion, Kind>(exact, [c] {
        if (detail::IsExactly<Transform>(c)) return Kind::Transform;
        if (detail::IsExactly<MeshFilter>(c)) return Kind::Filter;
        if (detail::IsExactly<MeshRenderer>(c)) return Kind::Renderer;
        return Kind::Other;
    });
}

// Mesh parts take their shared mesh and materials as they stand, without
// looking them up by key again.
bool CopyMeshParts(const Component& from, Component& to) {
    switch (KindOf(&from)) {
        case Kind::Filter:
            CopyMeshState(static_cast<const MeshFilter*>(&from), static_cast<MeshFilter*>(&to));
            return true;
        case Kind::Renderer:
            CopyMeshState(static_cast<const MeshRenderer*>(&from), static_cast<MeshRenderer*>(&to));
            return true;
        default: return false;
    }
}

// The live components of a plain mesh object and their kinds, or 0 when it
// has others or has children.
size_t PlainParts(const GameObject* go, std::array<Component*, 3>& out, std::array<Kind, 3>& kinds) {
    for (const Transform* child : go->transform()->Children())
        if (!child->gameObject()->IsDestroying()) return 0;
    size_t n = 0;
    for (const auto& holder : go->Components()) {
        Component* c = holder.get();
        if (c->IsDestroying()) continue;
        if (n == out.size()) return 0;
        const Kind k = KindOf(c);
        if (k == Kind::Other) return 0;
        kinds[n] = k;
        out[n++] = c;
    }
    return n;
}

}  // namespace

bool RefitCopy(GameObject* copy, GameObject* original) {
    if (!copy || !original || !copy->IsAlive() || !original->IsAlive() || copy->IsDestroying()) return false;
    if (copy->activeSelf() != original->activeSelf()) return false;
    std::array<Component*, 3> mine{}, theirs{};
    std::array<Kind, 3> myKinds{}, theirKinds{};
    const size_t n = PlainParts(copy, mine, myKinds);
    if (n == 0 || PlainParts(original, theirs, theirKinds) != n) return false;
    // Both hold only those three classes, so matching kinds are matching classes.
    for (size_t i = 0; i < n; ++i)
        if ((myKinds[i] == Kind::Filter) != (theirKinds[i] == Kind::Filter) ||
            (myKinds[i] == Kind::Renderer) != (theirKinds[i] == Kind::Renderer))
            return false;

    const std::string& name = copy->name();
    const std::string& base = original->name();
    if (name.size() != base.size() + kCloneSuffix.size() || name.compare(0, base.size(), base) != 0 ||
        std::string_view(name).substr(base.size()) != kCloneSuffix)
        copy->SetName(base + std::string(kCloneSuffix));
    CopyObjectState(original, copy);
    for (size_t i = 0; i < n; ++i) {
        if (myKinds[i] == Kind::Filter)
            CopyMeshState(static_cast<MeshFilter*>(theirs[i]), static_cast<MeshFilter*>(mine[i]));
        else if (myKinds[i] == Kind::Renderer)
            CopyMeshState(static_cast<MeshRenderer*>(theirs[i]), static_cast<MeshRenderer*>(mine[i]));
        mine[i]->RenewIdentity();
    }
    copy->RenewIdentity();
    CopyLocalPose(original->transform(), copy->transform());
    return true;
}

GameObject* CopyTemplate(GameObject* original, Transform* parent) {
    CloneOptions options;
    options.copyComponent = CopyMeshParts;
    return Clone(original, parent, options);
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
