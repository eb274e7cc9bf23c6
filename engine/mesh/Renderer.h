#pragma once
// Renderers: what an object is drawn with. There is no drawing here; the
// materials, the switch and the bounds are what the game reads and changes.
//
// sharedMaterials are the assets as given; material()/materials() give this
// renderer its own copies on first use, so that changing them (a colour, a
// fade) does not reach other objects that share the asset.
//
// Copies of a renderer share its material list until either side changes
// its own (floors hold tens of thousands of part copies with one list).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/mesh/Bounds.h"
#include "engine/mesh/Material.h"
#include "engine/mesh/Mesh.h"

namespace engine {

class Renderer : public Component {
public:
    bool enabled() const { return mEnabled; }
    void SetEnabled(bool e) { mEnabled = e; }
    // Switched on and on an active object.
    bool isVisible() const;

    using MaterialList = std::vector<std::shared_ptr<Material>>;

    const MaterialList& sharedMaterials() const { return mMaterials ? *mMaterials : NoMaterials(); }
    void SetSharedMaterials(MaterialList m);
    // Takes the other renderer's shared materials, as SetSharedMaterials(
    // other.sharedMaterials()) does, sharing its list instead of copying it.
    void ShareMaterials(const Renderer& other);
    // The first material, or none.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);

    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> m) { SetSharedMaterials(std::move(m)); }

    // World-space box of what is drawn (the object's position when nothing is).
    virtual Bounds bounds() const;

    // Stored fields: "enabled" and "materials" (material asset paths).
    void VisitFields(Visitor& v) override;

private:
    static const MaterialList& NoMaterials();
    // The list to change in place: this renderer's alone.
    MaterialList& OwnList();
    bool OwnCopy(size_t i) const { return i < mOwnCopy.size() && mOwnCopy[i]; }
    void SetOwnCopy(size_t i);

    bool mEnabled = true;
    // Changed in place only while no other renderer holds it.
    std::shared_ptr<MaterialList> mMaterials;
    // Which materials are this renderer's own copies; none when empty.
    std::vector<bool> mOwnCopy;
};

class MeshRenderer : public Renderer {
public:
    // The mesh filter's mesh bounds, through the object's transform.
    Bounds bounds() const override;
};

// A renderer of its own kind for meshes that bones deform: it holds its
// mesh itself (no filter) and is not a MeshRenderer, so lookups of either
// kind find only their own. Stored: "mesh" and the local box "boundsCenter",
// "boundsSize" (none: the mesh's own box).
class SkinnedMeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> m) { mMesh = std::move(m); }
    // The box in the object's own space.
    Bounds localBounds() const;
    void SetLocalBounds(const Bounds& b) { mLocalBounds = b; mHasLocalBounds = true; }
    Bounds bounds() const override;
    void VisitFields(Visitor& v) override;

private:
    std::shared_ptr<Mesh> mMesh;
    Bounds mLocalBounds;
    bool mHasLocalBounds = false;
};

}  // namespace engine
