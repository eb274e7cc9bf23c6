/*
 * Edits and merges mesh geometry. Setting triangles refreshes the bounds from the current
 * vertices. CombineMeshes describes its instances as parts and group ends for CombineParts, which
 * measures the sources in a first pass, then writes vertices, normals, uvs, colours and shifted
 * indices in a second, tracking the bounds on the way. The vertex streams are public, so code that
 * edits them directly has to call RecalculateBounds, and RecalculateNormals where needed,
 * afterwards.
 */
#include "engine/mesh/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Lanes.h"
#include "engine/core/Log.h"

namespace engine {

void Mesh::SetSubMeshCount(int32_t count) { mSubMeshes.resize(static_cast<size_t>(std::max(0, count))); }

// Replaces one sub-mesh's list, growing the mesh to reach it: sub-mesh 2 on an empty mesh leaves 0
// and 1 empty. The bounds come from all vertices, used or not, so fill the vertices first.
void Mesh::SetTriangles(std::vector<int32_t> indices, int32_t subMesh) {
    if (subMesh < 0) {
        Log::Error("Mesh " + name + ": SetTriangles with sub-mesh " + std::to_string(subMesh));
        return;
    }
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    mSubMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    RecalculateBounds();
}

const std::vector<int32_t>& Mesh::NoTriangles() {
    static const std::vector<int32_t> none;
    return none;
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
    // Divided per sub-mesh, since a triangle can't span two lists: 4 and 5 indices make 1 + 1 = 2
    // triangles, not 3.
    for (const auto& s : mSubMeshes) n += static_cast<int64_t>(s.size() / 3);
    return n;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        mBounds = Bounds();
        return;
    }
    // Seeded with a real vertex, so the box doesn't take in the origin by accident.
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
        // Leftover indices are ignored: with 7, the loop handles those at 0 and 3 and stops.
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            int32_t a = s[i], b = s[i + 1], c = s[i + 2];
            // A triangle pointing outside the vertices is skipped whole, before the unchecked
            // accesses below.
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
        // Vertices without a usable triangle, or whose faces cancel out, get a zero normal instead
        // of a division by nearly zero.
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
    std::vector<MeshPart> parts;
    parts.reserve(combine.size());
    // The parts point into the caller's instances, which outlive this call; a null transform means
    // the vertices are taken as they are.
    for (const auto& ci : combine) parts.push_back({ci.mesh.get(), ci.subMeshIndex, useMatrices ? &ci.transform : nullptr});
    std::vector<size_t> groupEnds;
    if (mergeSubMeshes) {
        groupEnds.push_back(parts.size());
    } else {
        groupEnds.resize(parts.size());
        // Three instances give ends 1, 2, 3, one sub-mesh apiece; merged, they give the single end
        // 3.
        for (size_t i = 0; i < parts.size(); ++i) groupEnds[i] = i + 1;
    }
    CombineParts(parts, groupEnds);
}

namespace {

// The normal matrices of the last few distinct rotations met. The parts of a
// kit share a handful, and the inverse costs more than the rest of a small
// part. Keyed by the exact bits, so a hit gives what working it out gives.
class NormalMatrices {
public:
    // Tries the last hit, then the filled slots, and computes on a miss. The reference points into
    // the cache, and a later miss may overwrite it, so use it before the next call.
    const lanes::Mat3& Of(const glm::mat4& m) {
        const Key key(m);
        if (mCount > 0 && mEntries[mLast].key.Same(key)) return mEntries[mLast].normal;
        for (size_t i = 0; i < mCount; ++i)
            if (mEntries[i].key.Same(key)) return mEntries[mLast = i].normal;
        // Free slots fill first; after that the oldest entry is replaced in turn, so the ninth
        // distinct matrix goes to slot 0 and the tenth to slot 1.
        mLast = mCount < kSize ? mCount++ : mNext++ % kSize;
        Entry& e = mEntries[mLast];
        e.key = key;
        // The inverse transpose keeps normals at right angles to a surface under uneven scale:
        // with scale (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0), still perpendicular to
        // the stretched edge (2, -1, 0).
        e.normal = lanes::Mat3(glm::transpose(glm::inverse(glm::mat3(m))));
        return e.normal;
    }

private:
    using U4 = uint32_t __attribute__((vector_size(16)));
    // The bits of the first three columns' first three rows.
    struct Key {
        U4 c[3];
        Key() = default;
        explicit Key(const glm::mat4& m) {
            const U4 xyz{~0u, ~0u, ~0u, 0u};
            for (int i = 0; i < 3; ++i) {
                std::memcpy(&c[i], &m[i], sizeof c[i]);
                // Clears the fourth lane, which is no part of the 3x3 matrix. The translation
                // column is never read, so parts that differ only in position share an entry.
                c[i] &= xyz;
            }
        }
        bool Same(const Key& o) const {
            // Any differing bit survives the XOR. 0.0 and -0.0 therefore count as different, which
            // costs just another computation.
            const U4 d = (c[0] ^ o.c[0]) | (c[1] ^ o.c[1]) | (c[2] ^ o.c[2]);
            return ((d[0] | d[1]) | (d[2] | d[3])) == 0;
        }
    };
    static constexpr size_t kSize = 8;
    struct Entry {
        Key key;
        lanes::Mat3 normal;
    };
    std::array<Entry, kSize> mEntries{};
    size_t mCount = 0, mNext = 0, mLast = 0;
};

}  // namespace

void Mesh::CombineParts(std::span<const MeshPart> parts, std::span<const size_t> groupEnds) {
    // Parts beyond the last group end are dropped here, so they affect neither the sizes nor the
    // bounds. The ends must not decrease or exceed the number of parts.
    parts = parts.first(groupEnds.empty() ? 0 : groupEnds.back());
    // Sources may be this mesh itself: read everything before writing.
    bool anyNormals = false, anyUv = false, anyColors = false, allUv = true;
    size_t total = 0;
    std::vector<size_t> groupIndices(groupEnds.size(), 0);
    for (size_t g = 0, i = 0; g < groupEnds.size(); ++g) {
        for (; i < groupEnds[g]; ++i) {
            const Mesh* m = parts[i].mesh;
            if (!m) continue;
            total += m->vertices.size();
            // An invalid sub-mesh adds 0 here, as GetTriangles returns an empty list for it; the
            // second pass relies on these counts matching what it writes.
            groupIndices[g] += m->GetTriangles(parts[i].subMeshIndex).size();
            anyNormals |= !m->normals.empty();
            anyUv |= !m->uv.empty();
            allUv &= m->uv.size() >= m->vertices.size();
            anyColors |= !m->colors.empty();
        }
    }
    // Each stream is made at its full length at once and written in place;
    // what a source lacks keeps the defaults (zero normals and uvs, white).
    std::vector<glm::vec3> outV(total), outN(anyNormals ? total : 0);
    // Uvs are copied only: when every source has them they are appended.
    const bool appendUv = anyUv && allUv;
    std::vector<glm::vec2> outUv(anyUv && !appendUv ? total : 0);
    if (appendUv) outUv.reserve(total);
    std::vector<Color> outC(anyColors ? total : 0);
    std::vector<std::vector<int32_t>> outSub(groupEnds.size());

    // The bounds are taken as the vertices are written, in the same order and
    // with the same comparisons as RecalculateBounds (glm's min and max).
    lanes::F4 mn{}, mx{};
    if (total > 0) {
        for (const MeshPart& p : parts) {
            if (!p.mesh || p.mesh->vertices.empty()) continue;
            // The first vertex that will be written seeds both corners, transformed like the rest;
            // zeros would pull the origin into the box.
            mn = mx = p.transform ? lanes::Mat4(*p.transform).Point(p.mesh->vertices[0]) : lanes::Load(p.mesh->vertices[0]);
            break;
        }
    }
    NormalMatrices normalMatrices;
    size_t at = 0, begin = 0;
    for (size_t g = 0; g < groupEnds.size(); ++g) {
        const std::span<const MeshPart> group = parts.subspan(begin, groupEnds[g] - begin);
        begin = groupEnds[g];
        std::vector<int32_t>& dst = outSub[g];
        dst.resize(groupIndices[g]);
        int32_t* index = dst.data();
        for (const MeshPart& p : group) {
            if (!p.mesh) {
                Log::Warn("Mesh " + name + ": CombineMeshes skips an entry without a mesh");
                continue;
            }
            const Mesh& src = *p.mesh;
            // This only warns: the part's vertices are still appended, but no indices refer to
            // them.
            if (p.subMeshIndex < 0 || p.subMeshIndex >= src.subMeshCount()) {
                Log::Warn("Mesh " + name + ": CombineMeshes: " + src.name + " has no sub-mesh " +
                          std::to_string(p.subMeshIndex));
            }
            const size_t n = src.vertices.size();
            const glm::vec3* from = src.vertices.data();
            glm::vec3* to = outV.data() + at;
            if (p.transform) {
                const lanes::Mat4 m(*p.transform);
                for (size_t i = 0; i < n; ++i) {
                    const lanes::F4 w = m.Point(from[i]);
                    mn = w < mn ? w : mn;
                    mx = mx < w ? w : mx;
                    lanes::Store(to[i], w);
                }
                if (anyNormals) {
                    // As glm's normalize would, but a zero normal stays zero.
                    const lanes::Mat3& nm = normalMatrices.Of(*p.transform);
                    // A source with fewer normals than vertices leaves the remaining ones at zero;
                    // surplus normals are ignored.
                    const size_t have = std::min(n, src.normals.size());
                    const glm::vec3* normal = src.normals.data();
                    glm::vec3* out = outN.data() + at;
                    for (size_t i = 0; i < have; ++i) {
                        const lanes::F4 nv = nm.Apply(normal[i]);
                        const float len = std::sqrt((nv[0] * nv[0] + nv[1] * nv[1]) + nv[2] * nv[2]);
                        lanes::Store(out[i], len > 1e-12f ? nv / len : nv);
                    }
                }
            } else {
                for (size_t i = 0; i < n; ++i) {
                    const lanes::F4 w = lanes::Load(from[i]);
                    mn = w < mn ? w : mn;
                    mx = mx < w ? w : mx;
                }
                std::copy_n(from, n, to);
                if (anyNormals) std::copy_n(src.normals.data(), std::min(n, src.normals.size()), outN.data() + at);
            }
            // Taking exactly n uvs keeps the stream aligned with the vertices even if a source has
            // extra ones; allUv guarantees that at least n exist.
            if (appendUv) outUv.insert(outUv.end(), src.uv.begin(), src.uv.begin() + static_cast<std::ptrdiff_t>(n));
            else if (anyUv) std::copy_n(src.uv.data(), std::min(n, src.uv.size()), outUv.data() + at);
            if (anyColors) std::copy_n(src.colors.data(), std::min(n, src.colors.size()), outC.data() + at);
            // Indices shift by the vertices already written: after a part with 4 vertices, the
            // next part's index 2 becomes 6.
            const auto base = static_cast<int32_t>(at);
            const std::vector<int32_t>& tris = src.GetTriangles(p.subMeshIndex);
            const int32_t* t = tris.data();
            const size_t count = tris.size();
            for (size_t i = 0; i < count; ++i) index[i] = t[i] + base;
            index += count;
            at += n;
        }
    }
    glm::vec3 low, high;
    lanes::Store(low, mn);
    lanes::Store(high, mx);
    // The sources are no longer needed from here on, so replacing the streams is fine even when
    // this mesh was one of them.
    vertices = std::move(outV);
    normals = std::move(outN);
    uv = std::move(outUv);
    colors = std::move(outC);
    mSubMeshes = std::move(outSub);
    mBounds = vertices.empty() ? Bounds() : Bounds::FromMinMax(low, high);
}

}  // namespace engine
