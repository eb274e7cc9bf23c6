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
        mMesh = mMesh ? std::make_shared<Mesh>(*mMesh) : std::make_shared<Mesh>();
        if (!mMesh->name.empty()) mMesh->name += " Instance";
        mOwnCopy = true;
    }
    return mMesh;
}

bool MeshAssets::VisitMesh(Visitor& v, const char* field, std::shared_ptr<Mesh>& mesh) {
    std::string key = v.Writing() ? KeyOf(mesh) : std::string();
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
    if (MeshAssets::VisitMesh(v, "mesh", mMesh)) mOwnCopy = false;
}

bool Renderer::isVisible() const {
    return mEnabled && gameObject() && gameObject()->activeInHierarchy() && !IsDestroying();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    mMaterials = std::move(m);
    mOwnCopy.assign(mMaterials.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return mMaterials.empty() ? nullptr : mMaterials[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (mMaterials.empty()) {
        mMaterials.push_back(std::move(m));
        mOwnCopy.push_back(false);
    } else {
        mMaterials[0] = std::move(m);
        mOwnCopy[0] = false;
    }
}

const std::shared_ptr<Material>& Renderer::material() {
    static const std::shared_ptr<Material> none;
    if (mMaterials.empty()) return none;
    if (!mOwnCopy[0] && mMaterials[0]) {
        auto copy = std::make_shared<Material>(*mMaterials[0]);
        copy->name += " (Instance)";
        copy->SetAssetPath("");
        mMaterials[0] = std::move(copy);
        mOwnCopy[0] = true;
    }
    return mMaterials[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < mMaterials.size(); ++i) {
        if (mOwnCopy[i] || !mMaterials[i]) continue;
        auto copy = std::make_shared<Material>(*mMaterials[i]);
        copy->name += " (Instance)";
        copy->SetAssetPath("");
        mMaterials[i] = std::move(copy);
        mOwnCopy[i] = true;
    }
    return mMaterials;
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
        for (auto& m : mMaterials) keys.push_back(MeshAssets::KeyOf(m));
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
                mats.push_back(nullptr);
            }
        }
        SetSharedMaterials(std::move(mats));
    }
}

Bounds MeshRenderer::bounds() const {
    auto* f = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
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
    if (v.Writing() && !mHasLocalBounds) return;
    glm::vec3 center = mLocalBounds.center, size = mLocalBounds.size();
    v("boundsCenter", center);
    v("boundsSize", size);
    if (v.Writing() || !had) return;
    SetLocalBounds(Bounds(center, size));
}

}  // namespace engine
