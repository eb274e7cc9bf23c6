#pragma once
// Merges the meshes of a built area into the combiner's own mesh, one
// sub-mesh per material in the order the materials were first met. The
// gathered objects are switched off; the combiner's object shows the result.
// What has been gathered stays gathered: every merge uses all of it.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/mesh/Material.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/Renderer.h"

namespace TileMap3D {

class Combiner : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::MeshFilter>> _filterList;
    // One entry per material after a merge: the merged mesh and the sub-mesh
    // that holds the material's share.
    std::vector<engine::CombineInstance> combine;
    std::vector<std::shared_ptr<engine::Material>> difMaterials;

    // Gathers the objects, their children and all descendants, then merges.
    void GetHierarchy(const std::vector<engine::GameObject*>& objects);
    void CombineArea();

private:
    // Gathers one object and switches it off when it had a mesh.
    void GetMesh(engine::GameObject* target);
    // Gathers every descendant of obj, depth first, leaving them on.
    void GatherDescendants(engine::GameObject* obj);
    bool Gather(engine::GameObject* target);

    // Each gathered holder's renderer, and its object's component version
    // then: the merge looks the renderer up again only when a component came
    // or went since, or the renderer is being destroyed.
    struct Gathered {
        const engine::MeshFilter* filter;
        engine::Renderer* renderer;
        uint32_t version;
    };
    std::vector<Gathered> mGathered;  // alongside _filterList
    engine::Renderer* RendererOf(engine::MeshFilter* f, size_t i) const;
};

}  // namespace TileMap3D
