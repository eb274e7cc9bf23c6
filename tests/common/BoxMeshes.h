#pragma once
// Meshes made of boxes, for physics tests and benchmarks: every face is
// wound to face outwards (the front, as Mesh::RecalculateNormals has it).

#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/mesh/Mesh.h"

namespace testing_meshes {

// Adds the twelve triangles of the box from mn to mx.
inline void AddBox(engine::Mesh& mesh, std::vector<int32_t>& tris, const glm::vec3& mn, const glm::vec3& mx) {
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 c[4];
            for (int k = 0; k < 4; ++k) {
                c[k][axis] = side ? mx[axis] : mn[axis];
                c[k][u] = (k == 1 || k == 2) ? mx[u] : mn[u];
                c[k][v] = k >= 2 ? mx[v] : mn[v];
            }
            auto at = static_cast<int32_t>(mesh.vertices.size());
            mesh.vertices.insert(mesh.vertices.end(), c, c + 4);
            glm::vec3 out(0.0f);
            out[axis] = side ? 1.0f : -1.0f;
            if (glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), out) > 0)
                tris.insert(tris.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
            else
                tris.insert(tris.end(), {at, at + 2, at + 1, at, at + 3, at + 2});
        }
    }
}

// Boxes (min, max) in one mesh.
inline std::shared_ptr<engine::Mesh> BoxesMesh(const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes) {
    auto mesh = std::make_shared<engine::Mesh>("boxes");
    std::vector<int32_t> tris;
    for (const auto& [mn, mx] : boxes) AddBox(*mesh, tris, mn, mx);
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

}  // namespace testing_meshes
