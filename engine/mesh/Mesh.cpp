#include "engine/mesh/Mesh.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

void Mesh::SetSubMeshCount(int32_t count) { mSubMeshes.resize(static_cast<size_t>(std::max(0, count))); }

void Mesh::SetTriangles(std::vector<int32_t> indices, int32_t subMesh) {
    if (subMesh < 0) {
        Log::Error("Mesh " + name + ": SetTriangles with sub-mesh " + std::to_string(subMesh));
        return;
    }
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    mSubMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    RecalculateBounds();
}

const std::vector<int32_t>& Mesh::GetTriangles(int32_t subMesh) const {
    static const std::vector<int32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return mSubMeshes[static_cast<size_t>(subMesh)];
}

std::vector<int32_t> Mesh::triangles() const {
    std::vector<int32_t> all;
    for (const auto& s : mSubMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::SetAllTriangles(std::vector<int32_t> indices) {
    mSubMeshes.clear();
    mSubMeshes.push_back(std::move(indices));
    RecalculateBounds();
}

int64_t Mesh::triangleCount() const {
    int64_t n = 0;
    for (const auto& s : mSubMeshes) n += static_cast<int64_t>(s.size() / 3);
    return n;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        mBounds = Bounds();
        return;
    }
    glm::vec3 mn = vertices[0], mx = vertices[0];
    for (const auto& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    mBounds = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    const auto n = static_cast<int32_t>(vertices.size());
    for (const auto& s : mSubMeshes) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            int32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            // The cross product's length is twice the area: bigger faces weigh more.
            glm::vec3 f = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += f;
            normals[b] += f;
            normals[c] += f;
        }
    }
    for (auto& v : normals) {
        float len = glm::length(v);
        v = len > 1e-12f ? v / len : glm::vec3(0.0f);
    }
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    mSubMeshes.clear();
    mBounds = Bounds();
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes, bool useMatrices) {
    // Sources may be this mesh itself: read everything before writing.
    bool anyNormals = false, anyUv = false, anyColors = false;
    size_t total = 0;
    for (const auto& ci : combine) {
        if (!ci.mesh) continue;
        total += ci.mesh->vertices.size();
        anyNormals |= !ci.mesh->normals.empty();
        anyUv |= !ci.mesh->uv.empty();
        anyColors |= !ci.mesh->colors.empty();
    }
    std::vector<glm::vec3> outV, outN;
    std::vector<glm::vec2> outUv;
    std::vector<Color> outC;
    std::vector<std::vector<int32_t>> outSub;
    outV.reserve(total);
    if (anyNormals) outN.reserve(total);
    if (anyUv) outUv.reserve(total);
    if (anyColors) outC.reserve(total);
    if (mergeSubMeshes) {
        size_t indices = 0;
        for (const auto& ci : combine)
            if (ci.mesh) indices += ci.mesh->GetTriangles(ci.subMeshIndex).size();
        outSub.resize(1);
        outSub[0].reserve(indices);
    } else {
        outSub.reserve(combine.size());
    }

    for (const auto& ci : combine) {
        if (!ci.mesh) {
            Log::Warn("Mesh " + name + ": CombineMeshes skips an entry without a mesh");
            if (!mergeSubMeshes) outSub.emplace_back();
            continue;
        }
        const Mesh& src = *ci.mesh;
        if (ci.subMeshIndex < 0 || ci.subMeshIndex >= src.subMeshCount()) {
            Log::Warn("Mesh " + name + ": CombineMeshes: " + src.name + " has no sub-mesh " +
                      std::to_string(ci.subMeshIndex));
        }
        const auto base = static_cast<int32_t>(outV.size());
        const size_t n = src.vertices.size();
        if (useMatrices) {
            glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(ci.transform)));
            for (const auto& v : src.vertices) outV.push_back(glm::vec3(ci.transform * glm::vec4(v, 1.0f)));
            if (anyNormals) {
                for (size_t i = 0; i < n; ++i) {
                    glm::vec3 nv = i < src.normals.size() ? nm * src.normals[i] : glm::vec3(0.0f);
                    float len = glm::length(nv);
                    outN.push_back(len > 1e-12f ? nv / len : nv);
                }
            }
        } else {
            outV.insert(outV.end(), src.vertices.begin(), src.vertices.end());
            if (anyNormals) {
                for (size_t i = 0; i < n; ++i) outN.push_back(i < src.normals.size() ? src.normals[i] : glm::vec3(0.0f));
            }
        }
        if (anyUv) {
            for (size_t i = 0; i < n; ++i) outUv.push_back(i < src.uv.size() ? src.uv[i] : glm::vec2(0.0f));
        }
        if (anyColors) {
            for (size_t i = 0; i < n; ++i) outC.push_back(i < src.colors.size() ? src.colors[i] : Color::white());
        }
        const auto& tris = src.GetTriangles(ci.subMeshIndex);
        std::vector<int32_t>& dst = mergeSubMeshes ? outSub[0] : outSub.emplace_back();
        if (!mergeSubMeshes) dst.reserve(tris.size());
        for (int32_t t : tris) dst.push_back(t + base);
    }
    vertices = std::move(outV);
    normals = std::move(outN);
    uv = std::move(outUv);
    colors = std::move(outC);
    mSubMeshes = std::move(outSub);
    RecalculateBounds();
}

}  // namespace engine
