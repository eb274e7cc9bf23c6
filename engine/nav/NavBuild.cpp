/*
 * Builds a tiled Detour mesh from triangles, obstacle boxes and links by running each tile through
 * Recast on its own. BuildMesh lays out the grid and fills it, while RebuildTiles redoes the tiles
 * around a changed area. Both go through ReplaceTile and BuildTileData, so a tile is made the same
 * way in either case. MakeConfig supplies the cell measures to all of them and must get the same
 * settings for the whole life of a mesh. Problems are appended to the caller's log, separated by
 * "; ", and a tile that fails is left out while the others go on.
 */
#include "engine/nav/NavBuild.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine {

// Order counts: the same obstacles or links in another sequence are a different input. Floats are
// compared by value, so a NaN anywhere makes an input differ even from itself.
bool SameInput(const NavBuildInput& a, const NavBuildInput& b) {
    auto sameBounds = [](const Bounds& x, const Bounds& y) { return x.center == y.center && x.extents == y.extents; };
    const NavGeometry &g = a.geometry, &h = b.geometry;
    // The list sizes are compared here because the loops below index b with a's counts.
    if (!(a.settings == b.settings) || g.verts != h.verts || g.tris != h.tris || g.hasBounds != h.hasBounds ||
        !sameBounds(g.bounds, h.bounds) || g.obstacles.size() != h.obstacles.size() || a.links.size() != b.links.size())
        return false;
    for (size_t i = 0; i < g.obstacles.size(); ++i)
        if (!sameBounds(g.obstacles[i], h.obstacles[i])) return false;
    for (size_t i = 0; i < a.links.size(); ++i) {
        const NavLinkInput &x = a.links[i], &y = b.links[i];
        if (x.start != y.start || x.end != y.end || x.bidirectional != y.bidirectional || x.userId != y.userId)
            return false;
    }
    return true;
}

namespace {

// Detour's standard query filter rejects polygons without any flag set, so walkable ground and
// links both need a nonzero one.
constexpr unsigned short kWalkFlag = 1;

// Collects Recast's warnings and errors into the caller's string and drops its progress messages.
// The string is held by reference and must outlive the context.
class LogContext : public rcContext {
public:
    explicit LogContext(std::string& out) : rcContext(true), mOut(out) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        if (!mOut.empty()) mOut += "; ";
        mOut.append(msg, static_cast<size_t>(len));
    }

private:
    std::string& mOut;
};

// Converts world units to whole cells. The defaults (cells 0.25 wide and 0.2 high) give a walkable
// height of 10, climb 2, radius 2, longest edge 48, border 5 and a width of 64 + 2 * 5 = 74 cells.
// The bounds stay zero here; BuildTileData sets them for each tile.
rcConfig MakeConfig(const NavBuildSettings& s) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where its measures would not. Recast needs a height of at least 3 cells.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells: 16 is a 4 by 4 patch, below which an isolated region is
    // dropped, and 400 is 20 by 20, below which regions are merged into neighbours where possible.
    cfg.minRegionArea = 16;
    cfg.mergeRegionArea = 400;
    // Six is also the most vertices that Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = std::clamp(s.tileSize, 8, 1024);
    // The margin must cover the erosion radius, with a few cells to spare, so that the tile's own
    // edge is computed from the same surroundings as its neighbour's and the two meet.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

// The smallest power of two not below v: 5 gives 8, and anything up to 1 gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// The exponent rounded up: 8 gives 3, and so does 5.
int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) ++r;
    return r;
}

// Owns the intermediate Recast results, so each early return in BuildTileData releases whatever
// exists by then. The free functions accept null for stages not reached.
struct Heightfields {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~Heightfields() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Builds one tile's data; null when the tile has nothing walkable.
unsigned char* BuildTileData(const NavBuildInput& in, const dtNavMeshParams& params, int tx, int ty, int& size,
                             std::string& log) {
    size = 0;
    const NavGeometry& g = in.geometry;
    rcConfig cfg = MakeConfig(in.settings);
    // The heightfield's base sits on the cell-height grid, a hair above it, so
    // that floors at whole cells come out at their own height.
    const float baseY = std::floor((g.bounds.min().y - 1.0f) / cfg.ch) * cfg.ch + 0.01f * cfg.ch;
    float tileMin[3] = {params.orig[0] + tx * params.tileWidth, baseY, params.orig[2] + ty * params.tileHeight};
    // The agent's height is added on top to leave headroom above the highest geometry.
    float tileMax[3] = {params.orig[0] + (tx + 1) * params.tileWidth, g.bounds.max().y + in.settings.agentHeight,
                        params.orig[2] + (ty + 1) * params.tileHeight};
    rcVcopy(cfg.bmin, tileMin);
    rcVcopy(cfg.bmax, tileMax);
    // The border widens only the Recast bounds. tileMin and tileMax keep the tile's true extent,
    // which the link test below needs.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;

    // The triangles that reach into the tile and its border.
    std::vector<int> tris;
    const size_t ntris = g.tris.size() / 3;
    for (size_t i = 0; i < ntris; ++i) {
        float mn[2] = {1e30f, 1e30f}, mx[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.verts[static_cast<size_t>(g.tris[i * 3 + k]) * 3];
            mn[0] = std::min(mn[0], v[0]);
            mx[0] = std::max(mx[0], v[0]);
            mn[1] = std::min(mn[1], v[2]);
            mx[1] = std::max(mx[1], v[2]);
        }
        // Compares only the triangle's bounding rectangle in XZ, so a slanted triangle near a
        // corner may be kept without reaching the tile. That costs a little time but loses
        // nothing.
        if (mx[0] < cfg.bmin[0] || mn[0] > cfg.bmax[0] || mx[1] < cfg.bmin[2] || mn[1] > cfg.bmax[2]) continue;
        tris.insert(tris.end(), g.tris.begin() + static_cast<long>(i * 3), g.tris.begin() + static_cast<long>(i * 3 + 3));
    }
    // No message is logged, since an empty tile is a normal result.
    if (tris.empty()) return nullptr;

    LogContext ctx(log);
    Heightfields h;
    h.solid = rcAllocHeightfield();
    // The kept triangles still index the full vertex array, so all the vertices are passed along.
    const int nverts = static_cast<int>(g.verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    if (!rcCreateHeightfield(&ctx, *h.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    // Areas start as not walkable, and the next call marks the triangles that are flat enough.
    // Steeper ones are still rasterized, so they block as solid matter.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, tris.data(), areas.data(), nt, *h.solid,
                              cfg.walkableClimb))
        return nullptr;
    // The order matters: low steps within the climb become walkable first, then spans beside too
    // deep a drop are removed, then those without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *h.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *h.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *h.solid);

    h.chf = rcAllocCompactHeightfield();
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *h.solid, *h.chf)) return nullptr;
    // Obstacles are cut before the erosion, so that agents keep their radius from them too.
    for (const Bounds& o : g.obstacles) {
        glm::vec3 mn = o.min(), mx = o.max();
        // Only floors inside the box's height range are cut, so the box reaches down by one climb.
        // With a climb of 0.4, a box whose bottom hangs at 0.3 starts at -0.1 and still cuts a
        // floor at 0.
        mn.y -= in.settings.agentClimb;
        if (mx.x < cfg.bmin[0] || mn.x > cfg.bmax[0] || mx.z < cfg.bmin[2] || mn.z > cfg.bmax[2]) continue;
        rcMarkBoxArea(&ctx, &mn.x, &mx.x, RC_NULL_AREA, *h.chf);
    }
    // Shrinks the walkable area by the agent's radius, which lets path queries treat the agent as
    // a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *h.chf)) return nullptr;
    // The region step grows its regions from these distances, so they have to be computed first.
    // It also sets the border cells apart, which keeps polygons out of them.
    if (!rcBuildDistanceField(&ctx, *h.chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *h.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    h.cset = rcAllocContourSet();
    if (!rcBuildContours(&ctx, *h.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *h.cset)) return nullptr;
    if (h.cset->nconts == 0) return nullptr;
    h.pmesh = rcAllocPolyMesh();
    if (!rcBuildPolyMesh(&ctx, *h.cset, cfg.maxVertsPerPoly, *h.pmesh)) return nullptr;
    h.dmesh = rcAllocPolyMeshDetail();
    // Heights are sampled from the compact heightfield, so that must stay alive up to this call.
    if (!rcBuildPolyMeshDetail(&ctx, *h.pmesh, *h.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *h.dmesh))
        return nullptr;
    if (h.pmesh->nverts == 0 || h.pmesh->npolys == 0) return nullptr;
    // Polygons store vertex indices in 16 bits, and 0xffff marks an unused corner.
    if (h.pmesh->nverts >= 0xffff) {
        log += (log.empty() ? "" : "; ") + std::string("a navigation tile has too many vertices; use smaller tiles");
        return nullptr;
    }
    for (int i = 0; i < h.pmesh->npolys; ++i) {
        // Recast's walkable area becomes area 0, the same as the links get below, so ground and
        // links share one area cost.
        if (h.pmesh->areas[i] == RC_WALKABLE_AREA) h.pmesh->areas[i] = 0;
        h.pmesh->flags[i] = kWalkFlag;
    }

    // Links start in the tile that holds their start point.
    std::vector<float> conVerts, conRad;
    std::vector<unsigned char> conDir, conAreas;
    std::vector<unsigned short> conFlags;
    std::vector<unsigned int> conIds;
    // How far from each end Detour looks for ground to attach the link to: an agent radius of 0.5
    // gives 1.0, while 0.1 gives the minimum of 0.5.
    const float linkRadius = std::max(0.5f, in.settings.agentRadius * 2.0f);
    for (const auto& l : in.links) {
        // The lower edge belongs to the tile and the upper edge does not, so a start on a shared
        // edge is taken once. With tiles 16 wide from origin 0, a start at x = 16 goes to tile 1,
        // not tile 0.
        if (l.start.x < tileMin[0] || l.start.x >= tileMax[0] || l.start.z < tileMin[2] || l.start.z >= tileMax[2])
            continue;
        // Six floats for each link, start then end; the other arrays hold one entry per link in
        // the same order.
        conVerts.insert(conVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        conRad.push_back(linkRadius);
        conDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        conAreas.push_back(0);
        conFlags.push_back(kWalkFlag);
        conIds.push_back(l.userId);
    }

    // These are borrowed pointers into the meshes and vectors above, which must live until
    // dtCreateNavMeshData has copied them.
    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof(p));
    p.verts = h.pmesh->verts;
    p.vertCount = h.pmesh->nverts;
    p.polys = h.pmesh->polys;
    p.polyAreas = h.pmesh->areas;
    p.polyFlags = h.pmesh->flags;
    p.polyCount = h.pmesh->npolys;
    p.nvp = h.pmesh->nvp;
    p.detailMeshes = h.dmesh->meshes;
    p.detailVerts = h.dmesh->verts;
    p.detailVertsCount = h.dmesh->nverts;
    p.detailTris = h.dmesh->tris;
    p.detailTriCount = h.dmesh->ntris;
    p.offMeshConVerts = conVerts.data();
    p.offMeshConRad = conRad.data();
    p.offMeshConDir = conDir.data();
    p.offMeshConAreas = conAreas.data();
    p.offMeshConFlags = conFlags.data();
    p.offMeshConUserID = conIds.data();
    p.offMeshConCount = static_cast<int>(conIds.size());
    // The agent's measures are in world units here, unlike the cell counts in cfg.
    p.walkableHeight = in.settings.agentHeight;
    p.walkableRadius = in.settings.agentRadius;
    p.walkableClimb = in.settings.agentClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // The polygon mesh stores its vertices as cell offsets from its own bounds, which leave out
    // the border, so cfg's wider bounds would shift the tile.
    rcVcopy(p.bmin, h.pmesh->bmin);
    rcVcopy(p.bmax, h.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        log += (log.empty() ? "" : "; ") + std::string("a navigation tile could not be made");
        return nullptr;
    }
    return data;
}

// The old tile goes first, because Detour does not accept a second one at the same position. At an
// empty position the reference is 0 and the removal does nothing. When the new build yields no
// data, the position stays empty.
void ReplaceTile(dtNavMesh* mesh, const NavBuildInput& in, int tx, int ty, std::string& log) {
    mesh->removeTile(mesh->getTileRefAt(tx, ty, 0), nullptr, nullptr);
    int size = 0;
    unsigned char* data = BuildTileData(in, *mesh->getParams(), tx, ty, size, log);
    if (!data) return;
    if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        // Detour takes ownership only of a tile it accepts.
        dtFree(data);
        log += (log.empty() ? "" : "; ") + std::string("a navigation tile could not be added");
    }
}

}  // namespace

namespace NavBuild {

// The caller owns the returned mesh. Missing triangles or bounds give null without a message,
// while too many tiles or a failed allocation is logged.
dtNavMesh* BuildMesh(const NavBuildInput& in, std::string& log) {
    const NavGeometry& g = in.geometry;
    if (g.tris.empty() || !g.hasBounds) return nullptr;
    rcConfig cfg = MakeConfig(in.settings);
    glm::vec3 mn = g.bounds.min(), mx = g.bounds.max();
    int gw = 0, gh = 0;
    rcCalcGridSize(&mn.x, &mx.x, cfg.cs, &gw, &gh);
    // Rounds up, so a partial tile at the far edge counts: 100 units in cells of 0.25 are 400
    // cells, and (400 + 63) / 64 gives 7 tiles.
    const int tw = std::max(1, (gw + cfg.tileSize - 1) / cfg.tileSize);
    const int th = std::max(1, (gh + cfg.tileSize - 1) / cfg.tileSize);
    // Tile and polygon numbers share 22 bits of a 32-bit reference, leaving 10 for the counter
    // that exposes stale references. A 7 by 7 grid has 49 tiles, so 6 bits: room for 64 tiles of
    // 65536 polygons. The cap of 14 bits allows 16384 tiles of 256 polygons.
    const int tileBits = std::min(Log2(NextPow2(tw * th)), 14);
    if ((1 << tileBits) < tw * th) {
        log += (log.empty() ? "" : "; ") + std::string("the walkable area needs too many tiles; use larger tiles");
        return nullptr;
    }
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    rcVcopy(params.orig, &mn.x);
    params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    params.tileHeight = params.tileWidth;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);

    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        log += (log.empty() ? "" : "; ") + std::string("the navigation mesh could not be made");
        return nullptr;
    }
    // NavBake::Capture sorts its tiles into this row-by-row order, so the two must change
    // together.
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) ReplaceTile(mesh, in, x, y, log);
    return mesh;
}

// Tile positions come from the mesh but cell counts from in.settings, so these must be the
// settings the mesh was built with. Replaced tiles get new references, and polygon references held
// from before stop being valid.
void RebuildTiles(dtNavMesh* mesh, const NavBuildInput& in, const Bounds& area, std::string& log) {
    if (!mesh) return;
    const dtNavMeshParams* p = mesh->getParams();
    rcConfig cfg = MakeConfig(in.settings);
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // A change inside a neighbour's border alters that neighbour too. With a border of 1.25 and
    // tiles 16 wide, a box from x = 15 to 15.5 grows to 13.75 to 16.75 and so rebuilds tiles 0 and
    // 1.
    glm::vec3 mn = area.min() - glm::vec3(border), mx = area.max() + glm::vec3(border);
    const int maxTx = 1 << 14;
    // Floor, unlike a plain cast, sends positions just before the origin to tile -1 instead of 0,
    // so an area wholly outside is not mistaken for the first tile.
    int x0 = static_cast<int>(std::floor((mn.x - p->orig[0]) / p->tileWidth));
    int x1 = static_cast<int>(std::floor((mx.x - p->orig[0]) / p->tileWidth));
    int y0 = static_cast<int>(std::floor((mn.z - p->orig[2]) / p->tileHeight));
    int y1 = static_cast<int>(std::floor((mx.z - p->orig[2]) / p->tileHeight));
    const glm::vec3 gmx = in.geometry.bounds.max();
    const int tw = static_cast<int>(std::ceil((gmx.x - p->orig[0]) / p->tileWidth));
    const int th = static_cast<int>(std::ceil((gmx.z - p->orig[2]) / p->tileHeight));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    // An area beyond the grid leaves the last index below the first, and the loops do not run.
    x1 = std::min({x1, tw - 1, maxTx});
    y1 = std::min({y1, th - 1, maxTx});
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) ReplaceTile(mesh, in, x, y, log);
}

}  // namespace NavBuild

}  // namespace engine
