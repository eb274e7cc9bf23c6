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
};

}  // namespace TileMap3D
