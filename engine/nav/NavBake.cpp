/*
 * Turns built Detour meshes into plain bytes and back, so that a finished build can be stored and
 * loaded. A mesh enters through Capture, which pairs its parameters and tiles with the Key of its
 * input, and comes back to life through Make. WriteFile and ReadFile carry a list of these bakes
 * to and from disk. Writing goes through Put and PutBytes and reading through Reader, so both
 * sides must name the same types in the same order.
 */
#include "engine/nav/NavBake.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The data build bakes again whenever the engine changes; the format number
// keeps a bake of another layout or Detour version from being read.
constexpr char kMagic[8] = {'N', 'A', 'V', 'B', 'A', 'K', 'E', '1'};
// The lowest byte is the layout number and the Detour version sits above it: version 7 would give
// 1 + 7 * 256 = 1793. Raise the layout number when WriteFile's order or types change.
constexpr uint32_t kFormat = 1 + (DT_NAVMESH_VERSION << 8);

// Copies the value's raw memory in the machine's byte order, so T must be trivially copyable,
// without pointers.
template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// The 64-bit length in front keeps neighbouring blocks apart: three bytes of data take 8 + 3 = 11
// bytes.
void PutBytes(std::string& out, const void* data, size_t n) {
    Put(out, static_cast<uint64_t>(n));
    out.append(static_cast<const char*>(data), n);
}

void PutBounds(std::string& out, const Bounds& b) {
    Put(out, b.center);
    Put(out, b.extents);
}

// Failure is sticky: once a read runs past the end, ok stays false, so callers can read several
// values and test once. The string is held by reference and must outlive the reader.
struct Reader {
    const std::string& s;
    size_t at = 0;
    bool ok = true;

    template <class T>
    T Get() {
        T v{};
        if (at + sizeof(T) > s.size()) {
            ok = false;
            return v;
        }
        std::memcpy(&v, s.data() + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
    std::string Bytes() {
        const auto n = Get<uint64_t>();
        // Comparing with the bytes left, instead of adding n to at, keeps a huge damaged length
        // from wrapping around. The subtraction cannot underflow, since at never passes the end.
        if (!ok || n > s.size() - at) {
            ok = false;
            return {};
        }
        std::string v = s.substr(at, n);
        at += n;
        return v;
    }
};

}  // namespace

namespace NavBake {

// Fields are written one by one, so struct padding never enters the key, and each list is preceded
// by its size. The comparison is stricter than SameInput: 0.0 and -0.0 are equal there but give
// different keys.
std::string Key(const NavBuildInput& in) {
    std::string k;
    const NavBuildSettings& s = in.settings;
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight}) Put(k, f);
    Put(k, s.tileSize);
    const NavGeometry& g = in.geometry;
    PutBytes(k, g.verts.data(), g.verts.size() * sizeof(float));
    PutBytes(k, g.tris.data(), g.tris.size() * sizeof(int));
    Put(k, static_cast<uint8_t>(g.hasBounds));
    PutBounds(k, g.bounds);
    Put(k, static_cast<uint64_t>(g.obstacles.size()));
    for (const Bounds& o : g.obstacles) PutBounds(k, o);
    Put(k, static_cast<uint64_t>(in.links.size()));
    for (const NavLinkInput& l : in.links) {
        Put(k, l.start);
        Put(k, l.end);
        Put(k, static_cast<uint8_t>(l.bidirectional));
        Put(k, l.userId);
    }
    return k;
}

NavBakedMesh Capture(const NavBuildInput& in, const dtNavMesh& mesh) {
    NavBakedMesh b;
    b.key = Key(in);
    // Tile and polygon references take their bit layout from these parameters, so they are kept
    // along with the tiles.
    b.params = *mesh.getParams();
    // BuildMesh adds the tiles row by row; the same order gives the same
    // tile and polygon references.
    std::vector<std::pair<int, const dtMeshTile*>> order;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        // The mesh has a fixed number of slots, and the unused ones have no header.
        if (!t || !t->header || !t->dataSize) continue;
        // Sorts by row, then by column: tile x 3, y 2 gets 2 * 65536 + 3 = 131075.
        order.emplace_back(t->header->y * (1 << 16) + t->header->x, t);
    }
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [_, t] : order) b.tiles.emplace_back(reinterpret_cast<const char*>(t->data), t->dataSize);
    return b;
}

// The caller owns the result and releases it with dtFreeNavMesh. A failure at any tile drops the
// whole mesh, so a partly filled one is never returned.
dtNavMesh* Make(const NavBakedMesh& baked) {
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&baked.params))) {
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    for (const std::string& tile : baked.tiles) {
        // Detour will release this block itself because of DT_TILE_FREE_DATA, so it must come from
        // dtAlloc.
        auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        if (!data) {
            dtFreeNavMesh(mesh);
            return nullptr;
        }
        std::memcpy(data, tile.data(), tile.size());
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            // A refused tile still belongs to this function; freeing the mesh would not release
            // it.
            dtFree(data);
            dtFreeNavMesh(mesh);
            return nullptr;
        }
    }
    return mesh;
}

bool WriteFile(const std::filesystem::path& file, const std::vector<NavBakedMesh>& meshes, std::string& error) {
    std::string out(kMagic, sizeof(kMagic));
    Put(out, kFormat);
    Put(out, static_cast<uint64_t>(meshes.size()));
    for (const NavBakedMesh& m : meshes) {
        PutBytes(out, m.key.data(), m.key.size());
        Put(out, m.params);
        Put(out, static_cast<uint64_t>(m.tiles.size()));
        for (const std::string& t : m.tiles) PutBytes(out, t.data(), t.size());
    }
    // The data goes to a neighbouring temporary file first, so a failed write leaves the previous
    // bake untouched.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        // Closing flushes the last buffered bytes; testing the stream before that would miss an
        // error in them.
        f.close();
        if (!f) {
            error = tmp.string() + ": cannot write the baked navigation meshes";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = file.string() + ": cannot replace the baked navigation meshes: " + ec.message();
        return false;
    }
    return true;
}

// Whenever this returns false, meshes is empty.
bool ReadFile(const std::filesystem::path& file, std::vector<NavBakedMesh>& meshes, std::string& error) {
    meshes.clear();
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        error = file.string() + ": cannot read the baked navigation meshes";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string s = ss.str();
    if (s.size() < sizeof(kMagic) || std::memcmp(s.data(), kMagic, sizeof(kMagic)) != 0) {
        error = file.string() + ": not a bake of navigation meshes";
        return false;
    }
    Reader r{s, sizeof(kMagic)};
    if (r.Get<uint32_t>() != kFormat) {
        error = file.string() + ": baked by another build of the navigation (bake the data again)";
        return false;
    }
    const auto n = r.Get<uint64_t>();
    // Testing r.ok in both loops ends them at the first short read, however large a damaged count
    // is.
    for (uint64_t i = 0; r.ok && i < n; ++i) {
        NavBakedMesh m;
        m.key = r.Bytes();
        m.params = r.Get<dtNavMeshParams>();
        const auto tiles = r.Get<uint64_t>();
        for (uint64_t t = 0; r.ok && t < tiles; ++t) m.tiles.push_back(r.Bytes());
        if (r.ok) meshes.push_back(std::move(m));
    }
    // Bytes left over after the last mesh count as damage too.
    if (!r.ok || r.at != s.size()) {
        meshes.clear();
        error = file.string() + ": the baked navigation meshes are cut short or damaged";
        return false;
    }
    return true;
}

}  // namespace NavBake

}  // namespace engine
