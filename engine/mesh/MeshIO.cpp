/*
 * Reads and writes mesh files as JSON and exports meshes as OBJ text. LoadFile first runs a fast
 * scan over the raw text; if that gives up, the JSON library parses the text and FromJson builds
 * the mesh or throws a FieldError, which LoadFile turns into its error string. The two readers
 * must agree on what they accept, since the scan's result is used without a second check. Both
 * savers go through WriteAtomic, which fills a temporary file and renames it.
 */
#include "engine/mesh/MeshIO.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/core/JsonNumber.h"

namespace engine {
namespace MeshIO {

namespace {

[[noreturn]] void Fail(const std::string& key, size_t entry, const std::string& what, const Json& got) {
    throw FieldError("\"" + key + "\"[" + std::to_string(entry) + "]: expected " + what + ", got " + got.dump());
}

// Reads exactly N numbers into out, which must point at N floats in a row; callers pass the first
// component of a vector. A wrong length fails with the whole entry in the message.
template <int N>
void Floats(const Json& e, const std::string& key, size_t i, float* out, const char* what) {
    if (!e.is_array() || e.size() != static_cast<size_t>(N)) Fail(key, i, what, e);
    for (int k = 0; k < N; ++k) {
        if (!e[k].is_number()) Fail(key, i, what, e);
        out[k] = e[k].get<float>();
    }
}

// A missing key and a null value both count as no data, so "normals": null is accepted. Other
// values that are not lists throw.
const Json* Stream(const Json& j, const char* key) {
    if (!j.contains(key) || j[key].is_null()) return nullptr;
    if (!j[key].is_array()) throw FieldError("\"" + std::string(key) + "\": expected a list, got " + j[key].dump());
    return &j[key];
}

// The key serves for messages alone, so callers can pass "subMeshes[2]" to name the list at fault.
// An empty list passes; with 4 vertices the indices 0 to 3 do.
std::vector<int32_t> Indices(const Json& list, const std::string& key, size_t vertexCount) {
    if (!list.is_array()) throw FieldError("\"" + key + "\": expected a list of indices, got " + list.dump());
    if (list.size() % 3 != 0)
        throw FieldError("\"" + key + "\": " + std::to_string(list.size()) + " indices are not whole triangles");
    std::vector<int32_t> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        if (!e.is_number_integer()) Fail(key, i, "an index", e);
        int64_t v = e.get<int64_t>();
        if (v < 0 || static_cast<size_t>(v) >= vertexCount)
            Fail(key, i, "an index below " + std::to_string(vertexCount), e);
        out.push_back(static_cast<int32_t>(v));
    }
    return out;
}

// Writes through a temporary file so a failed write never leaves half a file.
template <class Fn>
bool WriteAtomic(const std::filesystem::path& file, std::string& error, const char* what, Fn&& fill) {
    std::filesystem::path tmp = file;
    // "cube.json" is written as "cube.json.tmp" in the same folder, so the rename stays within one
    // directory.
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = file.string() + ": cannot write the " + what;
            return false;
        }
        fill(out);
        // Buffered data may reach the disk only at close, so the stream is tested after it. This
        // also catches failures inside fill, which returns no status. The old file is still
        // untouched here.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            error = file.string() + ": writing the " + what + " failed";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        error = file.string() + ": cannot replace the " + what + ": " + ec.message();
        return false;
    }
    return true;
}

void Num(std::ostream& out, float v) {
    char buf[32];
    // Without a format, to_chars gives the shortest text that reads back as the same float, with a
    // point whatever the locale: 0.1f gives "0.1", 1.0f gives "1". It writes no closing zero, so
    // the length comes from r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.write(buf, r.ptr - buf);
}


// The usual form of a mesh file, scanned straight into the mesh: JSON
// white space, the known keys once each, plain names, numbers as the JSON
// library reads them. Anything else (valid or not) makes the scan give up
// and is left to the full reader, which gives the file's meaning or its
// error as always.
class Scan {
public:
    // The text must outlive the scan and the views that Text hands out. A failed read does not go
    // back to where it began, so after one the caller has to drop the whole scan.
    explicit Scan(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

    bool Space() {
        // Looked up by unsigned value, since a plain char may be negative for bytes beyond ASCII.
        // Space returns true so that it can stand in a condition.
        static constexpr auto kSpace = [] {
            std::array<bool, 256> t{};
            t[' '] = t['\n'] = t['\r'] = t['\t'] = true;
            return t;
        }();
        while (p < end && kSpace[static_cast<unsigned char>(*p)]) ++p;
        return true;
    }
    bool Eat(char c) {
        Space();
        if (p == end || *p != c) return false;
        ++p;
        return true;
    }
    bool AtEnd() { return Space() && p == end; }
    // A text without escapes, control bytes or bytes beyond ASCII.
    bool Text(std::string_view& out) {
        if (!Eat('"')) return false;
        const char* s = p;
        while (p < end && *p != '"') {
            const auto c = static_cast<unsigned char>(*p);
            // Without escapes the bytes between the quotes are the text itself, so a view will do
            // and nothing is copied.
            if (c < 0x20 || c >= 0x80 || c == '\\') return false;
            ++p;
        }
        if (p == end) return false;
        out = std::string_view(s, static_cast<size_t>(p - s));
        ++p;
        return true;
    }
    // A number as the JSON library's reading turns it into a float: integers
    // from their 64-bit value, fractions and exponents from the double.
    bool Float(float& out) {
        JsonNumber::Value v;
        if (!Space() || !JsonNumber::Read(p, end, v)) return false;
        // An integer goes straight to float: above 2^53 a detour through double could round twice
        // and give another float.
        out = v.integer ? static_cast<float>(v.i) : static_cast<float>(v.d);
        return true;
    }
    bool Int(int32_t& out) {
        JsonNumber::Value v;
        // The range is tested on the 64-bit value before the cast, which would otherwise turn a
        // large index into a different small one.
        if (!Space() || !JsonNumber::Read(p, end, v) || !v.integer || v.i < INT32_MIN || v.i > INT32_MAX) return false;
        out = static_cast<int32_t>(v.i);
        return true;
    }
    // "[" item ("," item)* "]" or "[]".
    template <class Item>
    bool List(Item&& item) {
        if (!Eat('[')) return false;
        if (Eat(']')) return true;
        do {
            // After a comma an item must follow, so "[1,]" fails here, as it does in strict JSON.
            if (!item()) return false;
        } while (Eat(','));
        return Eat(']');
    }
    // A list of lists of N numbers (colours: 3 or 4).
    template <int N>
    bool Tuples(std::vector<glm::vec3>* v3, std::vector<glm::vec2>* v2, std::vector<Color>* colors) {
        return List([&] {
            float f[4] = {0, 0, 0, 1};
            int count = 0;
            // The count is tested before the write, which keeps f within its four places: a fifth
            // colour number or a fourth coordinate ends the scan. A colour [1, 0.5, 0] has count 3
            // and gets alpha 1. A colour given as text fails at the bracket and goes to the full
            // reader.
            if (!List([&] { return count < N && Float(f[count++]); })) return false;
            if (colors ? count < 3 : count != N) return false;
            if (v3) v3->emplace_back(f[0], f[1], f[2]);
            if (v2) v2->emplace_back(f[0], f[1]);
            if (colors) colors->emplace_back(f[0], f[1], f[2], count == 4 ? f[3] : 1.0f);
            return true;
        });
    }
    // Values are not checked against the vertex count here, because "vertices" may come later in
    // the file.
    bool Ints(std::vector<int32_t>& out) {
        return List([&] {
            int32_t v;
            if (!Int(v)) return false;
            out.push_back(v);
            return true;
        });
    }

private:
    const char* p;
    const char* end;
};

// The mesh files the art build writes are large lists of numbers, which the
// JSON library reads at some 80 instructions a byte.
std::shared_ptr<Mesh> ReadDirect(std::string_view text) {
    // Null means that the text is not in the simple form, not that it is wrong; the half-filled
    // mesh is dropped and LoadFile asks the full reader.
    Scan in(text);
    if (!in.Eat('{')) return nullptr;
    auto m = std::make_shared<Mesh>();
    bool seen[7] = {};
    std::vector<std::vector<int32_t>> subs;
    std::vector<int32_t> tris;
    // The positions here are the case numbers of the switch and the places in seen, so a new key
    // has to be added to all three and to the loop bound.
    static constexpr std::string_view kKeys[7] = {"name", "vertices", "normals", "uv", "colors", "subMeshes",
                                                  "triangles"};
    if (!in.Eat('}')) {
        do {
            std::string_view key;
            if (!in.Text(key) || !in.Eat(':')) return nullptr;
            int k = 0;
            while (k < 7 && key != kKeys[k]) ++k;
            // FromJson skips unknown keys, and a repeated key is for the JSON library to settle,
            // so both cases are left to them.
            if (k == 7 || seen[k]) return nullptr;
            seen[k] = true;
            bool ok = false;
            switch (k) {
                case 0: {
                    std::string_view name;
                    ok = in.Text(name);
                    m->name = std::string(name);
                    break;
                }
                case 1: ok = in.Tuples<3>(&m->vertices, nullptr, nullptr); break;
                case 2: ok = in.Tuples<3>(&m->normals, nullptr, nullptr); break;
                case 3: ok = in.Tuples<2>(nullptr, &m->uv, nullptr); break;
                case 4: ok = in.Tuples<4>(nullptr, nullptr, &m->colors); break;
                case 5:
                    ok = in.List([&] {
                        subs.emplace_back();
                        return in.Ints(subs.back());
                    });
                    break;
                case 6: ok = in.Ints(tris); break;
            }
            if (!ok) return nullptr;
        } while (in.Eat(','));
        if (!in.Eat('}')) return nullptr;
    }
    // Rejects text after the closing brace. "{}" also ends here, and FromJson then reports the
    // missing vertices.
    if (!in.AtEnd() || !seen[1]) return nullptr;
    const size_t n = m->vertices.size();
    // Compared after the whole object is read, as keys come in any order. An empty "normals" list
    // beside 8 vertices is refused too, as in FromJson.
    if ((seen[2] && m->normals.size() != n) || (seen[3] && m->uv.size() != n) || (seen[4] && m->colors.size() != n))
        return nullptr;
    auto inRange = [n](const std::vector<int32_t>& list) {
        if (list.size() % 3 != 0) return false;
        for (int32_t v : list)
            if (v < 0 || static_cast<size_t>(v) >= n) return false;
        return true;
    };
    // "subMeshes" wins over "triangles" when both are present, the same choice as in FromJson. The
    // lists are checked before they are moved into the mesh.
    if (seen[5]) {
        for (const auto& s : subs)
            if (!inRange(s)) return nullptr;
        m->SetSubMeshCount(static_cast<int32_t>(subs.size()));
        for (size_t i = 0; i < subs.size(); ++i) m->SetTriangles(std::move(subs[i]), static_cast<int32_t>(i));
    } else if (seen[6]) {
        if (!inRange(tris)) return nullptr;
        m->SetAllTriangles(std::move(tris));
    }
    m->RecalculateBounds();
    return m;
}

}  // namespace

Json ToJson(const Mesh& mesh) {
    Json j = Json::object();
    j["name"] = mesh.name;
    Json v = Json::array();
    for (const auto& p : mesh.vertices) v.push_back(Json::array({p.x, p.y, p.z}));
    j["vertices"] = std::move(v);
    // Left out when empty: written as an empty list it would be refused on reading, with 0 entries
    // for 8 vertices, say.
    if (!mesh.normals.empty()) {
        Json n = Json::array();
        for (const auto& p : mesh.normals) n.push_back(Json::array({p.x, p.y, p.z}));
        j["normals"] = std::move(n);
    }
    if (!mesh.uv.empty()) {
        Json u = Json::array();
        for (const auto& p : mesh.uv) u.push_back(Json::array({p.x, p.y}));
        j["uv"] = std::move(u);
    }
    if (!mesh.colors.empty()) {
        Json c = Json::array();
        for (const auto& p : mesh.colors) c.push_back(Json::array({p.r, p.g, p.b, p.a}));
        j["colors"] = std::move(c);
    }
    Json subs = Json::array();
    for (int32_t s = 0; s < mesh.subMeshCount(); ++s) subs.push_back(mesh.GetTriangles(s));
    j["subMeshes"] = std::move(subs);
    return j;
}

std::shared_ptr<Mesh> FromJson(const Json& j) {
    if (!j.is_object()) throw FieldError("a mesh must be a JSON object");
    auto m = std::make_shared<Mesh>();
    if (j.contains("name")) {
        if (!j["name"].is_string()) throw FieldError("\"name\": expected a text, got " + j["name"].dump());
        m->name = j["name"].get<std::string>();
    }
    // The key is required, but an empty list is fine and gives a mesh without vertices, in which
    // no index is valid.
    const Json* verts = Stream(j, "vertices");
    if (!verts) throw FieldError("\"vertices\" is missing");
    m->vertices.resize(verts->size());
    for (size_t i = 0; i < verts->size(); ++i) Floats<3>((*verts)[i], "vertices", i, &m->vertices[i].x, "[x, y, z]");
    const size_t n = m->vertices.size();
    auto sameLength = [n](const Json& s, const char* key) {
        if (s.size() != n)
            throw FieldError("\"" + std::string(key) + "\": " + std::to_string(s.size()) + " entries for " +
                             std::to_string(n) + " vertices");
    };
    if (const Json* s = Stream(j, "normals")) {
        sameLength(*s, "normals");
        m->normals.resize(n);
        for (size_t i = 0; i < n; ++i) Floats<3>((*s)[i], "normals", i, &m->normals[i].x, "[x, y, z]");
    }
    if (const Json* s = Stream(j, "uv")) {
        sameLength(*s, "uv");
        m->uv.resize(n);
        for (size_t i = 0; i < n; ++i) Floats<2>((*s)[i], "uv", i, &m->uv[i].x, "[u, v]");
    }
    if (const Json* s = Stream(j, "colors")) {
        sameLength(*s, "colors");
        m->colors.resize(n);
        // The colour reader wants a visitor, so it gets one over an empty value; the colour itself
        // comes from the list entry.
        Json dummy;
        Visitor v(Visitor::Mode::Read, dummy);
        for (size_t i = 0; i < n; ++i) {
            try {
                // The reader's own exception lacks the position in the list, so it is replaced by
                // one that names the entry.
                FieldTraits<Color>::Read((*s)[i], m->colors[i], v);
            } catch (const std::exception&) {
                Fail("colors", i, "[r, g, b, a] or \"#RRGGBB[AA]\"", (*s)[i]);
            }
        }
    }
    // Unlike the vertex streams, a null here is an error and not the same as a missing key. With
    // neither key the mesh gets no triangles from the file.
    if (j.contains("subMeshes")) {
        const Json& subs = j["subMeshes"];
        if (!subs.is_array()) throw FieldError("\"subMeshes\": expected a list of index lists");
        // The submeshes must exist before SetTriangles fills them by number.
        m->SetSubMeshCount(static_cast<int32_t>(subs.size()));
        for (size_t s = 0; s < subs.size(); ++s)
            m->SetTriangles(Indices(subs[s], "subMeshes[" + std::to_string(s) + "]", n), static_cast<int32_t>(s));
    } else if (j.contains("triangles")) {
        m->SetAllTriangles(Indices(j["triangles"], "triangles", n));
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> LoadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the mesh file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Kept as a named string because the scan works on views into it, and the JSON parse may need
    // the same text again.
    const std::string text = ss.str();
    if (auto m = ReadDirect(text)) {
        // A mesh without a name takes that of its file, so "Meshes/cube.json" gives "cube"; the
        // slow path does the same.
        if (m->name.empty()) m->name = file.stem().string();
        return m;
    }
    Json j;
    // Parsed apart from FromJson so that the message can tell broken JSON from a well-formed file
    // that is not a valid mesh.
    try {
        j = Json::parse(text);
    } catch (const std::exception& e) {
        error = file.string() + ": not JSON: " + e.what();
        return nullptr;
    }
    try {
        auto m = FromJson(j);
        if (m->name.empty()) m->name = file.stem().string();
        return m;
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
}

bool SaveFile(const Mesh& mesh, const std::filesystem::path& file, std::string& error) {
    return WriteAtomic(file, error, "mesh file", [&](std::ostream& out) { out << ToJson(mesh).dump(1) << "\n"; });
}

void WriteObj(const Mesh& mesh, std::ostream& out, const std::vector<std::string>& materialNames) {
    out << "# " << mesh.vertexCount() << " vertices, " << mesh.triangleCount() << " triangles\n";
    out << "o " << (mesh.name.empty() ? std::string("mesh") : mesh.name) << "\n";
    for (const auto& v : mesh.vertices) {
        out << "v ";
        Num(out, v.x);
        out << ' ';
        Num(out, v.y);
        out << ' ';
        Num(out, v.z);
        out << '\n';
    }
    // A face corner uses one number for position, uv and normal, so a stream of another length
    // would be indexed wrongly and is left out.
    const bool hasN = !mesh.normals.empty() && mesh.normals.size() == mesh.vertices.size();
    const bool hasT = !mesh.uv.empty() && mesh.uv.size() == mesh.vertices.size();
    if (hasT) {
        for (const auto& t : mesh.uv) {
            out << "vt ";
            Num(out, t.x);
            out << ' ';
            Num(out, t.y);
            out << '\n';
        }
    }
    if (hasN) {
        for (const auto& n : mesh.normals) {
            out << "vn ";
            Num(out, n.x);
            out << ' ';
            Num(out, n.y);
            out << ' ';
            Num(out, n.z);
            out << '\n';
        }
    }
    // Index 0 becomes "1/1/1" with uvs and normals, "1/1" with uvs alone, "1//1" with normals
    // alone and "1" with neither; the double slash marks the missing uv.
    auto corner = [&](int32_t i) {
        const int32_t k = i + 1;  // OBJ counts from 1
        out << k;
        if (hasT && hasN) out << '/' << k << '/' << k;
        else if (hasT) out << '/' << k;
        else if (hasN) out << "//" << k;
    };
    for (int32_t s = 0; s < mesh.subMeshCount(); ++s) {
        out << "g " << (mesh.name.empty() ? std::string("mesh") : mesh.name) << '_' << s << '\n';
        // Names go by submesh number; a short list or an empty name leaves that group without a
        // material line.
        if (static_cast<size_t>(s) < materialNames.size() && !materialNames[static_cast<size_t>(s)].empty())
            out << "usemtl " << materialNames[static_cast<size_t>(s)] << '\n';
        const auto& tris = mesh.GetTriangles(s);
        // Adding 2 to i avoids taking 2 from an unsigned size, which would wrap for an empty list.
        // Spare indices at the end are skipped: 7 indices give two faces.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            out << "f ";
            corner(tris[i]);
            out << ' ';
            corner(tris[i + 1]);
            out << ' ';
            corner(tris[i + 2]);
            out << '\n';
        }
    }
}

bool SaveObj(const Mesh& mesh, const std::filesystem::path& file, std::string& error,
             const std::vector<std::string>& materialNames) {
    return WriteAtomic(file, error, "OBJ file", [&](std::ostream& out) { WriteObj(mesh, out, materialNames); });
}

}  // namespace MeshIO
}  // namespace engine
