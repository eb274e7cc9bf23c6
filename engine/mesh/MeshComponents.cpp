/*
 * Implements the components that hold an object's mesh and materials, and their storage as asset
 * keys. Meshes and material lists are shared between components until someone asks for a private
 * one: mesh(), material() and materials() copy on first use and set a flag, so that later calls
 * return the same copy. Setting a shared asset clears the flag. Renderers can also share the list
 * itself, so changes to entries go through OwnList, which splits it off first.
 */
#include <algorithm>
#include <array>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/mesh/MeshAssets.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/Renderer.h"

namespace engine {

ENGINE_REGISTER_CLASS(MeshFilter);
ENGINE_REGISTER_CLASS(Renderer);
ENGINE_REGISTER_CLASS(MeshRenderer);
ENGINE_REGISTER_CLASS(SkinnedMeshRenderer);

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!mOwnCopy) {
        // A mesh "Cube" becomes "Cube Instance"; with no mesh the filter gets an empty, unnamed
        // one. The flag must be set here, or each call would copy again and lose earlier edits.
        mMesh = mMesh ? std::make_shared<Mesh>(*mMesh) : std::make_shared<Mesh>();
        if (!mMesh->name.empty()) mMesh->name += " Instance";
        mOwnCopy = true;
    }
    return mMesh;
}

bool MeshAssets::VisitMesh(Visitor& v, const char* field, std::shared_ptr<Mesh>& mesh) {
    std::string key = v.Writing() ? KeyOf(mesh) : std::string();
    // Without the field in the data the mesh stays as it is. A field that holds an empty key is
    // different: it sets the mesh to null and returns true.
    const bool had = v.Reading() && v.Data().is_object() && v.Data().contains(field);
    v(field, key);
    if (!had) return false;
    try {
        mesh = MeshFromKey(key);
        return true;
    } catch (const std::exception& e) {
        v.AddError(field, e.what());
        return false;
    }
}

void MeshFilter::VisitFields(Visitor& v) {
    Component::VisitFields(v);
    // What was read is shared again; with the flag left on, mesh() would hand out the shared asset
    // for editing.
    if (MeshAssets::VisitMesh(v, "mesh", mMesh)) mOwnCopy = false;
}

bool Renderer::isVisible() const {
    return mEnabled && gameObject() && gameObject()->activeInHierarchy() && !IsDestroying();
}

const Renderer::MaterialList& Renderer::NoMaterials() {
    static const MaterialList none;
    return none;
}

// Copy on write for the list: a second holder makes this renderer take its own list first. The
// materials in it are still shared. References into the old list do not follow.
Renderer::MaterialList& Renderer::OwnList() {
    if (!mMaterials) mMaterials = std::make_shared<MaterialList>();
    else if (mMaterials.use_count() > 1) mMaterials = std::make_shared<MaterialList>(*mMaterials);
    return *mMaterials;
}

void Renderer::SetOwnCopy(size_t i) {
    if (mOwnCopy.size() <= i) mOwnCopy.resize(std::max(i + 1, sharedMaterials().size()), false);
    mOwnCopy[i] = true;
}

void Renderer::SetSharedMaterials(MaterialList m) {
    // The list object is reused only when nobody else holds it; otherwise the other holders would
    // see the new materials.
    if (mMaterials && mMaterials.use_count() == 1) *mMaterials = std::move(m);
    else mMaterials = std::make_shared<MaterialList>(std::move(m));
    mOwnCopy.clear();
}

void Renderer::ShareMaterials(const Renderer& other) {
    // Sharing with itself would clear the flags, and material() would then copy its own copies
    // again.
    if (&other == this) return;
    mMaterials = other.mMaterials;
    mOwnCopy.clear();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    const MaterialList& list = sharedMaterials();
    return list.empty() ? nullptr : list[0];
}

namespace {
// Lists made by putting a material first in a shared list, kept for the next
// copy of the same list that takes the same material: copies of one part
// given one material then share one list. The entries hold their lists, so
// neither is changed in place while kept.
struct FirstSwap {
    std::shared_ptr<Renderer::MaterialList> from;
    std::shared_ptr<Material> material;
    std::shared_ptr<Renderer::MaterialList> to;
};
// The kept lists are replaced in turn, so the ninth swap takes the slot of the first. Until then
// an entry keeps its lists and material alive, which also stops a list address from being reused
// and matching by mistake.
constexpr size_t kKeptSwaps = 8;
thread_local std::array<FirstSwap, kKeptSwaps> tSwaps;
thread_local size_t tNextSwap = 0;
}  // namespace

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (!mOwnCopy.empty()) mOwnCopy[0] = false;
    // A list with other holders cannot be changed in place. If copies sharing list L are given
    // material M one by one, the first builds a new list and the next ones find it by (L, M).
    // Unused slots cannot match, since their list is null and this one is not.
    if (mMaterials && mMaterials.use_count() > 1 && !mMaterials->empty()) {
        if ((*mMaterials)[0] == m) return;
        for (const FirstSwap& s : tSwaps)
            if (s.from == mMaterials && s.material == m) {
                mMaterials = s.to;
                return;
            }
        auto made = std::make_shared<MaterialList>(*mMaterials);
        (*made)[0] = m;
        FirstSwap& slot = tSwaps[tNextSwap++ % kKeptSwaps];
        slot = {mMaterials, std::move(m), made};
        mMaterials = std::move(made);
        return;
    }
    MaterialList& list = OwnList();
    if (list.empty()) list.push_back(std::move(m));
    else list[0] = std::move(m);
}

const std::shared_ptr<Material>& Renderer::material() {
    static const std::shared_ptr<Material> none;
    if (sharedMaterials().empty()) return none;
    // A null entry is returned as it is. Otherwise the material is copied before OwnList may
    // replace the list, so the return below has to read mMaterials afresh.
    if (!OwnCopy(0) && (*mMaterials)[0]) {
        auto copy = std::make_shared<Material>(*(*mMaterials)[0]);
        copy->name += " (Instance)";
        copy->SetAssetPath("");
        OwnList()[0] = std::move(copy);
        SetOwnCopy(0);
    }
    return (*mMaterials)[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < sharedMaterials().size(); ++i) {
        if (OwnCopy(i) || !(*mMaterials)[i]) continue;
        auto copy = std::make_shared<Material>(*(*mMaterials)[i]);
        copy->name += " (Instance)";
        copy->SetAssetPath("");
        OwnList()[i] = std::move(copy);
        SetOwnCopy(i);
    }
    return sharedMaterials();
}

Bounds Renderer::bounds() const {
    Bounds b;
    if (transform()) b.center = transform()->position();
    return b;
}

void Renderer::VisitFields(Visitor& v) {
    Component::VisitFields(v);
    v("enabled", mEnabled);
    std::vector<std::string> keys;
    if (v.Writing()) {
        for (auto& m : sharedMaterials()) keys.push_back(MeshAssets::KeyOf(m));
    }
    bool had = v.Reading() && v.Data().is_object() && v.Data().contains("materials");
    v("materials", keys);
    if (v.Reading() && had) {
        std::vector<std::shared_ptr<Material>> mats;
        for (size_t i = 0; i < keys.size(); ++i) {
            try {
                mats.push_back(MeshAssets::MaterialFromKey(keys[i]));
            } catch (const std::exception& e) {
                v.AddError("materials", "entry " + std::to_string(i) + ": " + e.what());
                // A null holds the place of a bad entry, so later materials keep their submesh:
                // "A", a bad key, "C" gives A, null, C.
                mats.push_back(nullptr);
            }
        }
        SetSharedMaterials(std::move(mats));
    }
}

Bounds MeshRenderer::bounds() const {
    auto* f = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    // Uses sharedMesh(), because mesh() would make a private copy just to measure it.
    if (!f || !f->sharedMesh()) return Renderer::bounds();
    return f->sharedMesh()->bounds().Transformed(transform()->localToWorldMatrix());
}

Bounds SkinnedMeshRenderer::localBounds() const {
    if (mHasLocalBounds || !mMesh) return mLocalBounds;
    return mMesh->bounds();
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!transform() || (!mHasLocalBounds && !mMesh)) return Renderer::bounds();
    return localBounds().Transformed(transform()->localToWorldMatrix());
}

void SkinnedMeshRenderer::VisitFields(Visitor& v) {
    Renderer::VisitFields(v);
    MeshAssets::VisitMesh(v, "mesh", mMesh);
    const bool had = v.Reading() && v.Data().is_object() && v.Data().contains("boundsSize");
    // Bounds that follow the mesh are left out, so that reading the object back does not fix them.
    // On reading, "boundsSize" decides whether bounds are set; a centre alone is ignored.
    if (v.Writing() && !mHasLocalBounds) return;
    glm::vec3 center = mLocalBounds.center, size = mLocalBounds.size();
    v("boundsCenter", center);
    v("boundsSize", size);
    if (v.Writing() || !had) return;
    SetLocalBounds(Bounds(center, size));
}

}  // namespace engine
