#pragma once
// Geometry: vertex streams and one index list per sub-mesh. Meshes are
// shared through std::shared_ptr; a filter holds one, a collider may read it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "engine/mesh/Bounds.h"

namespace engine {

class Mesh;

// One source of a combine: a mesh, which of its sub-meshes, and where it goes.
struct CombineInstance {
    std::shared_ptr<Mesh> mesh;
    int32_t subMeshIndex = 0;
    glm::mat4 transform{1.0f};
};

// One source of a merge, read in place: a mesh, which of its sub-meshes, and
// the matrix that carries its vertices and normals (none: taken as they are).
struct MeshPart {
    const Mesh* mesh = nullptr;
    int32_t subMeshIndex = 0;
    const glm::mat4* transform = nullptr;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string n) : name(std::move(n)) {}

    std::string name;
    // Vertex streams. Optional streams are empty or as long as `vertices`.
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<Color> colors;

    int32_t vertexCount() const { return static_cast<int32_t>(vertices.size()); }
    int32_t subMeshCount() const { return static_cast<int32_t>(mSubMeshes.size()); }
    // Grows with empty sub-meshes or drops the last ones.
    void SetSubMeshCount(int32_t count);
    // Three indices per triangle into `vertices`. Setting recalculates the bounds.
    void SetTriangles(std::vector<int32_t> indices, int32_t subMesh = 0);
    const std::vector<int32_t>& GetTriangles(int32_t subMesh) const {
        return subMesh >= 0 && subMesh < subMeshCount() ? mSubMeshes[static_cast<size_t>(subMesh)] : NoTriangles();
    }
    // Every sub-mesh's triangles, in sub-mesh order.
    std::vector<int32_t> triangles() const;
    // Replaces all sub-meshes with this one list.
    void SetAllTriangles(std::vector<int32_t> indices);
    int64_t triangleCount() const;

    const Bounds& bounds() const { return mBounds; }
    void SetBounds(const Bounds& b) { mBounds = b; }
    void RecalculateBounds();
    // Area-weighted face normals, summed per vertex.
    void RecalculateNormals();
    void Clear();

    // Fills this mesh from the instances. With mergeSubMeshes all go into one
    // sub-mesh, otherwise each instance becomes its own sub-mesh, in order.
    // With useMatrices each instance's vertices and normals are transformed.
    // Streams that only some sources have are filled with defaults
    // (zero normals and uvs, white colours).
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true,
                       bool useMatrices = true);
    // Fills this mesh with one sub-mesh per group of parts: group g holds the
    // parts from groupEnds[g - 1] (0 for the first) up to groupEnds[g]. Gives
    // the same bits as merging each group into one sub-mesh with its matrices
    // and then joining those meshes as sub-meshes without matrices, in one
    // pass and with no mesh in between. Streams as for CombineMeshes.
    void CombineParts(std::span<const MeshPart> parts, std::span<const size_t> groupEnds);

private:
    static const std::vector<int32_t>& NoTriangles();
    std::vector<std::vector<int32_t>> mSubMeshes;
    Bounds mBounds;
};

}  // namespace engine
