/*
 * Builds cube objects from one mesh and one material, each made on first use and shared by all the
 * cubes created here. Both are registered by name again on every request.
 */
#include "engine/physics/Primitives.h"

#include <cmath>

#include "engine/mesh/MeshAssets.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/Renderer.h"
#include "engine/physics/Collider.h"

namespace engine {

std::shared_ptr<Mesh> Primitives::CubeMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto m = std::make_shared<Mesh>("Cube");
        // Four corners a face, so each face keeps its own normal and uvs.
        const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        std::vector<int32_t> tris;
        for (const glm::vec3& n : normals) {
            // u must not be parallel to n, or the cross product would vanish, so faces along y
            // take the x axis. For n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1).
            const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 v = glm::cross(n, u);
            const auto base = static_cast<int32_t>(m->vertices.size());
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                // Half the normal plus or minus half of each side vector: the first corner of the
                // +x face is (0.5, -0.5, -0.5).
                m->vertices.push_back(0.5f * (n + su[i] * v + sv[i] * u));
                m->normals.push_back(n);
                m->uv.push_back(uv[i]);
            }
            // Two triangles per face, offset by the vertices before it: the second face uses 4, 5,
            // 6 and 4, 6, 7.
            for (int32_t k : {0, 1, 2, 0, 2, 3}) tris.push_back(base + k);
        }
        m->SetTriangles(std::move(tris));
        return m;
    }();
    // Again each time: a cleared asset cache must still know the shape by name.
    MeshAssets::AddMesh("Primitives/Cube", mesh);
    return mesh;
}

std::shared_ptr<Material> Primitives::DefaultMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Standard");
        m->name = "Default-Material";
        return m;
    }();
    MeshAssets::AddMaterial("Primitives/Default-Material", material);
    return material;
}

// Mesh and material are shared, so altering either one shows on every cube that still uses it.
GameObject* Primitives::CreatePrimitive(PrimitiveType) {
    GameObject* go = GameObject::Create("Cube");
    go->AddComponent<MeshFilter>()->SetSharedMesh(CubeMesh());
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(DefaultMaterial());
    go->AddComponent<BoxCollider>();
    return go;
}

}  // namespace engine
