/*
 * Resolves a model name to a mesh under Meshes/ and falls back to one shared magenta box, so Load
 * has a mesh to return even when the art is absent. Names without a file collect in a process-wide
 * set, which limits the warning to one per name until Reset empties it.
 */
#include "engine/mesh/ModelMeshes.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/mesh/MeshAssets.h"

namespace engine {

namespace {

std::set<std::string>& MissingNames() {
    static std::set<std::string> names;
    return names;
}

std::shared_ptr<Mesh> MakePlaceholder() {
    auto m = std::make_shared<Mesh>("placeholder");
    const glm::vec3 lo(-1, 0, -1), hi(1, 2, 1);
    const glm::vec3 normals[6] = {{0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    std::vector<int32_t> tris;
    for (const glm::vec3& n : normals) {
        // Two axes across the face, ordered so that the winding faces out.
        glm::vec3 u = std::abs(n.y) > 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // For n = (0, 1, 0) and u = (1, 0, 0) this gives v = (0, 0, -1), and u x v is n again, so
        // the corner order below runs counter-clockwise seen from outside.
        glm::vec3 v = glm::cross(n, u);
        glm::vec3 c = (lo + hi) * 0.5f + n * ((hi - lo) * 0.5f);
        glm::vec3 hu = u * ((hi - lo) * 0.5f), hv = v * ((hi - lo) * 0.5f);
        // Faces do not share corners, because a vertex holds a single normal; both triangles index
        // from this base.
        const int32_t first = m->vertexCount();
        for (glm::vec3 p : {c - hu - hv, c + hu - hv, c + hu + hv, c - hu + hv}) {
            m->vertices.push_back(p);
            m->normals.push_back(n);
            m->colors.push_back(Color{1, 0, 1, 1});
        }
        tris.insert(tris.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    m->SetTriangles(std::move(tris));
    return m;
}

}  // namespace

std::string ModelMeshes::BuildingName(const std::string& kind, int32_t level) {
    return "Build/" + kind + "/" + std::to_string(std::max(level, 0));
}

const std::shared_ptr<Mesh>& ModelMeshes::Placeholder() {
    static const std::shared_ptr<Mesh> placeholder = MakePlaceholder();
    return placeholder;
}

// A file that exists but does not load also ends at the placeholder, without its name entering the
// missing set.
std::shared_ptr<Mesh> ModelMeshes::Load(const std::string& name) {
    const std::string path = "Meshes/" + name;
    if (Resources::FindFile(path)) {
        if (auto mesh = MeshAssets::LoadMesh(path)) return mesh;
    } else if (MissingNames().insert(name).second) {
        Log::Warn("ModelMeshes: no mesh \"" + name + "\" in the art catalogue; drawn as a placeholder");
    }
    return Placeholder();
}

const std::set<std::string>& ModelMeshes::missing() { return MissingNames(); }

void ModelMeshes::Reset() { MissingNames().clear(); }

}  // namespace engine
