/*
 * Builds coloured meshes from a JSON catalogue of simple solids and saves them as mesh files.
 * LoadArtMeshes parses the file and calls BuildArtMeshes, which runs BuildOne once for a plain
 * mesh or once per level. BuildOne sets the colour on a Builder and adds the parts one after
 * another; vertices go straight into the mesh, while triangle indices gather in the Builder and
 * are handed over at the end. WriteArtMeshes then saves the set under a folder, creating
 * subfolders as needed.
 */
#include "tools/art/ArtMeshes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

#include "engine/mesh/MeshIO.h"
#include "tools/art/ArtCatalogue.h"

namespace tools {

namespace {

// Refers to a mesh owned by the caller, which must outlive it. The current color is stamped on new
// vertices, so it has to be set before a shape is added.
struct Builder {
    engine::Mesh& mesh;
    std::vector<int32_t> tris;
    engine::Color color;

    // The three arrays grow together, so one index is valid in all of them.
    int32_t Vertex(const glm::vec3& p, const glm::vec3& n) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.colors.push_back(color);
        return mesh.vertexCount() - 1;
    }
    // A flat face turned away from `inside`: its normal, and the winding
    // (cross of the first two edges), point outwards.
    void Face(std::vector<glm::vec3> corners, const glm::vec3& inside) {
        glm::vec3 mid(0.0f);
        for (const auto& c : corners) mid += c / static_cast<float>(corners.size());
        // Taken from the first three corners alone, so they must not lie on one line, and the
        // corners must be coplanar. Two equal corners among them would leave a zero vector that
        // cannot be normalized.
        glm::vec3 n = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
        // A normal pointing towards the inside point means the corners were listed the other way
        // round; order and normal are flipped together so that they stay in agreement.
        if (glm::dot(n, mid - inside) < 0) {
            std::reverse(corners.begin(), corners.end());
            n = -n;
        }
        const int32_t first = mesh.vertexCount();
        // Faces do not share vertices, because neighbours need different normals to keep a hard
        // edge.
        for (const auto& c : corners) Vertex(c, n);
        // A fan from the first corner, which needs a convex outline: four corners give (0, 1, 2)
        // and (0, 2, 3).
        for (size_t k = 1; k + 1 < corners.size(); ++k)
            tris.insert(tris.end(), {first, first + static_cast<int32_t>(k), first + static_cast<int32_t>(k) + 1});
    }
    void Box(glm::vec3 base, glm::vec3 s) {
        // The base is the centre of the bottom side, not of the box: base (0, 0, 0) with size (2,
        // 1, 2) spans x and z from -1 to 1 and y from 0 to 1.
        glm::vec3 lo(base.x - s.x / 2, base.y, base.z - s.z / 2), hi(base.x + s.x / 2, base.y + s.y, base.z + s.z / 2);
        auto c = [&](int x, int y, int z) { return glm::vec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z); };
        const glm::vec3 mid = (lo + hi) * 0.5f;
        Face({c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1)}, mid);  // bottom
        Face({c(0, 1, 0), c(0, 1, 1), c(1, 1, 1), c(1, 1, 0)}, mid);  // top
        Face({c(0, 0, 0), c(0, 1, 0), c(1, 1, 0), c(1, 0, 0)}, mid);  // near
        Face({c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1)}, mid);  // far
        Face({c(0, 0, 0), c(0, 0, 1), c(0, 1, 1), c(0, 1, 0)}, mid);  // left
        Face({c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1)}, mid);  // right
    }
    // A cylinder (top radius scale 1) or a cone (0), 16 sides.
    void Round(glm::vec3 base, glm::vec3 s, float topScale) {
        const int n = 16;
        // s.x and s.z are full widths, so they are halved, and unequal ones give an ellipse. k
        // scales the radius at height y.
        auto ring = [&](int i, float y, float k) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / n;
            return glm::vec3(base.x + std::cos(a) * s.x / 2 * k, base.y + y, base.z + std::sin(a) * s.z / 2 * k);
        };
        std::vector<glm::vec3> bottom, top;
        for (int i = 0; i < n; ++i) {
            bottom.push_back(ring(i, 0, 1));
            top.push_back(ring(n - 1 - i, s.y, topScale));
        }
        const glm::vec3 mid(base.x, base.y + s.y * 0.5f, base.z);
        Face(bottom, mid);
        // A cone's top ring shrinks to a single point, which has no area and no normal, so it gets
        // no cap and its sides are triangles instead of quads.
        if (topScale > 0) Face(top, mid);
        for (int i = 0; i < n; ++i) {
            // Wraps from 15 to 0 so that the last side closes the ring.
            int j = (i + 1) % n;
            if (topScale > 0) Face({ring(i, 0, 1), ring(i, s.y, topScale), ring(j, s.y, topScale), ring(j, 0, 1)}, mid);
            else Face({ring(i, 0, 1), glm::vec3(base.x, base.y + s.y, base.z), ring(j, 0, 1)}, mid);
        }
    }
    // Unlike the flat faces, the sphere's triangles share vertices whose normals point away from
    // the centre, which gives smooth shading. The base is its lowest point, and unequal sizes
    // stretch it.
    void Sphere(glm::vec3 base, glm::vec3 s) {
        const int rings = 8, segs = 12;
        glm::vec3 c(base.x, base.y + s.y / 2, base.z);
        auto at = [&](int r, int g) {
            // Ring 0 is the top pole and ring 8 the bottom one.
            float th = glm::pi<float>() * static_cast<float>(r) / rings;
            float ph = glm::two_pi<float>() * static_cast<float>(g) / segs;
            return glm::vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
        };
        int32_t first = mesh.vertexCount();
        // Both limits are inclusive, giving 9 x 13 = 117 vertices. The last column repeats the
        // first, so the index g + 1 below needs no wrap.
        for (int r = 0; r <= rings; ++r)
            for (int g = 0; g <= segs; ++g) {
                glm::vec3 d = at(r, g);
                Vertex(c + d * s * 0.5f, d);
            }
        for (int r = 0; r < rings; ++r)
            for (int g = 0; g < segs; ++g) {
                // b lies one ring below a, 13 vertices further on: r = 1, g = 2 gives first + 15
                // and first + 28. At a pole two corners of the quad coincide, so one of its two
                // triangles collapses there.
                int32_t a = first + r * (segs + 1) + g, b = a + segs + 1;
                tris.insert(tris.end(), {a, a + 1, b, a + 1, b + 1, b});
            }
    }
};

// An absent key gives the fallback, but an array with fewer than three numbers throws, and
// BuildOne adds the part's number to that error.
glm::vec3 Vec3(const nlohmann::json& j, const char* key, glm::vec3 fallback) {
    if (!j.contains(key)) return fallback;
    auto& v = j[key];
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

std::shared_ptr<engine::Mesh> BuildOne(const std::string& name, const nlohmann::json& parts, int32_t level) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    Builder b{*mesh, {}, engine::Color::white()};
    int32_t index = 0;
    for (const auto& p : parts) {
        // The counter moves before the level test, so skipped parts count too and the number
        // matches the position in the JSON array.
        const std::string what = "part " + std::to_string(index++);
        try {
            // A part appears from its "fromLevel" onwards and is left out below it.
            if (level < p.value("fromLevel", 0)) continue;
            glm::vec3 at = Vec3(p, "at", glm::vec3(0.0f));
            // Growth is linear: size 1 with grow 0.5 is 2.5 at level 3. A negative "grow" can
            // shrink a part to nothing at a high level, so the check follows the sum.
            glm::vec3 size = Vec3(p, "size", glm::vec3(1.0f)) + Vec3(p, "grow", glm::vec3(0.0f)) * static_cast<float>(level);
            if (size.x <= 0 || size.y <= 0 || size.z <= 0) throw std::runtime_error("\"size\" must be positive");
            glm::vec4 c = ParseColor(p.value("color", std::string("#FFFFFF")));
            b.color = engine::Color{c.r, c.g, c.b, c.a};
            const std::string shape = p.at("shape").get<std::string>();
            if (shape == "box") b.Box(at, size);
            else if (shape == "cylinder") b.Round(at, size, 1.0f);
            else if (shape == "cone") b.Round(at, size, 0.0f);
            else if (shape == "sphere") b.Sphere(at, size);
            else throw std::runtime_error("\"shape\" \"" + shape + "\" is not box, cylinder, cone or sphere");
        } catch (const std::exception& e) {
            throw std::runtime_error(what + ": " + e.what());
        }
    }
    // Reached when the list is empty or when every part starts above this level.
    if (b.tris.empty()) throw std::runtime_error("no parts at level " + std::to_string(level));
    mesh->SetTriangles(std::move(b.tris));
    return mesh;
}

}  // namespace

ArtMeshSet BuildArtMeshes(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("meshes")) throw std::runtime_error("a mesh catalogue needs \"meshes\"");
    ArtMeshSet set;
    for (auto& [name, m] : j["meshes"].items()) {
        try {
            const auto& parts = m.at("parts");
            // A mesh without "levels" keeps its plain name and is built as level 0. With "levels"
            // 3, the name "a" yields "a/0", "a/1" and "a/2", and nothing is stored under "a"
            // itself.
            if (!m.contains("levels")) {
                set.meshes[name] = BuildOne(name, parts, 0);
                continue;
            }
            int32_t levels = m["levels"].get<int32_t>();
            if (levels < 1 || levels > 100) throw std::runtime_error("\"levels\" must lie in 1..100");
            for (int32_t l = 0; l < levels; ++l)
                set.meshes[name + "/" + std::to_string(l)] = BuildOne(name + "/" + std::to_string(l), parts, l);
        } catch (const std::exception& e) {
            throw std::runtime_error("mesh \"" + name + "\": " + e.what());
        }
    }
    return set;
}

ArtMeshSet LoadArtMeshes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    try {
        return BuildArtMeshes(nlohmann::json::parse(in));
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

bool WriteArtMeshes(const ArtMeshSet& set, const std::filesystem::path& meshesFolder, std::string& error) {
    for (const auto& [path, mesh] : set.meshes) {
        const auto file = meshesFolder / (path + ".json");
        std::error_code ec;
        // Names may contain slashes, so "a/0" becomes 0.json in subfolder a, which must exist
        // before the save.
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = file.parent_path().string() + ": " + ec.message();
            return false;
        }
        // The first failure ends the run with error filled in; files saved before it stay on disk.
        if (!engine::MeshIO::SaveFile(*mesh, file, error)) return false;
    }
    return true;
}

}  // namespace tools
