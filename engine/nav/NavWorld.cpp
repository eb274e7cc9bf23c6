/*
 * Owns the Detour mesh, query and crowd and keeps them in step with the registered components.
 * Changes to surfaces and links set a dirty flag, and the next frame start or query collects all
 * input and rebuilds, taking the mesh from a bake if one matches. After the update phase, seekers
 * are answered, agents step, and the crowd turns controller targets into per-frame movement
 * deltas. Version counters tell users of the mesh when it was replaced or its tiles changed. The
 * NavMesh functions at the end are thin static wrappers that make sure the mesh is built before
 * they query it.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <DetourCrowd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/Avoidance.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMath.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Seeker.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {

// Caps both the polygons and the corners of a path, and sizes the stack arrays. A route through
// more polygons is cut short and so reported as partial.
constexpr int kMaxPathPolys = 512;

std::string Text(const glm::vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof(buf), "(%g, %g, %g)", p.x, p.y, p.z);
    return buf;
}

// Makes registering the same component twice harmless.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}

// Clears dead references on the way, so a true result can also mean that only those were removed.
template <class T>
bool RemoveItem(std::vector<Ref<T>>& list, T* item) {
    auto n = list.size();
    std::erase_if(list, [item](const Ref<T>& r) { return r.get() == item || !r; });
    return n != list.size();
}

template <class T>
bool DropDeadRefs(std::vector<Ref<T>>& list) {
    auto n = list.size();
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    return n != list.size();
}

}  // namespace

// Detour objects come from Detour's own allocator and must go back through its matching free
// functions.
void NavWorld::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavWorld::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavWorld::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavWorld& NavWorld::Get() {
    // Made on the first call, and the constructor hooks the frame steps into the World, so the
    // first call to Get is also what starts them.
    static NavWorld world;
    return world;
}

NavWorld::NavWorld() {
    // Accepts polygons with at least one flag set; Detour's filter rejects a polygon whose flags
    // are zero.
    mFilter.setIncludeFlags(0xffff);
    mFilter.setExcludeFlags(0);
    World::Get().AddSystem(SystemPhase::Input, [this] { FrameStart(); });
    World::Get().AddSystem(SystemPhase::AfterUpdate, [this] { AfterUpdate(); });
}

void NavWorld::AddSurface(NavMeshSurface* s) {
    AddOnce(mSurfaces, s);
    // The build is put off, so several surfaces enabled in one frame cost one rebuild.
    mDirty = true;
}
void NavWorld::RemoveSurface(NavMeshSurface* s) {
    RemoveItem(mSurfaces, s);
    mDirty = true;
}
void NavWorld::AddLink(OffMeshLink* l) {
    AddOnce(mLinks, l);
    mDirty = true;
}
void NavWorld::RemoveLink(OffMeshLink* l) {
    RemoveItem(mLinks, l);
    mDirty = true;
}
void NavWorld::AddAgent(NavAgent* a) { AddOnce(mAgents, a); }
void NavWorld::RemoveAgent(NavAgent* a) { RemoveItem(mAgents, a); }
void NavWorld::AddController(AvoidanceController* c) { AddOnce(mControllers, c); }
void NavWorld::RemoveController(AvoidanceController* c) {
    // The crowd slot is released before the index is forgotten. The index must be cleared because
    // the crowd can give the slot to another controller.
    if (c->mCrowdIndex >= 0 && mCrowd) mCrowd->removeAgent(c->mCrowdIndex);
    c->mCrowdIndex = -1;
    RemoveItem(mControllers, c);
}
void NavWorld::QueueSeeker(Seeker* s) { AddOnce(mSeekers, s); }
void NavWorld::AddSimulator(AvoidanceSimulator* s) { AddOnce(mSimulators, s); }
void NavWorld::RemoveSimulator(AvoidanceSimulator* s) { RemoveItem(mSimulators, s); }

bool NavWorld::AvoidanceOn() {
    // Dead simulators go first: if only dead ones were left, the list must count as empty, which
    // means avoidance is on.
    DropDeadRefs(mSimulators);
    if (mSimulators.empty()) return true;
    for (auto& s : mSimulators)
        if (s->isActiveAndEnabled()) return true;
    return false;
}

void NavWorld::DropDead() {
    // A surface or link that died without being unregistered still leaves its share in the mesh,
    // so its loss calls for a rebuild.
    if (DropDeadRefs(mSurfaces)) mDirty = true;
    if (DropDeadRefs(mLinks)) mDirty = true;
}

bool NavWorld::EnsureBuilt() {
    DropDead();
    // RebuildAll clears the flag even when it fails, so a failed build is not retried on every
    // query, only after the next change.
    if (mDirty) RebuildAll();
    return mMesh != nullptr;
}

void NavWorld::CollectInput(NavBuildInput& in) {
    bool haveSettings = false;
    int32_t obstacleMask = 0;
    for (auto& r : mSurfaces) {
        NavMeshSurface* s = r.get();
        if (!s || !s->isActiveAndEnabled()) continue;
        // The first active surface in registration order decides the settings for the whole mesh;
        // those of later surfaces are not used.
        if (!haveSettings) {
            in.settings = s->settings;
            haveSettings = true;
        }
        s->Collect(in.geometry);
        // The masks are merged, so a layer named by one surface cuts obstacles out of the floors
        // of all of them.
        obstacleMask |= s->obstacleLayers.value;
    }
    NavGeometry& g = in.geometry;
    if (obstacleMask != 0 && g.hasBounds) {
        Bounds area = g.bounds;
        // The margin takes in colliders just beyond the floor; with an agentRadius of 0.5 the
        // amount is 3.
        area.Expand(in.settings.agentRadius * 4.0f + 1.0f);
        for (Collider* c : PhysicsScene::Get().Colliders()) {
            // Triggers do not block movement, so they cut nothing out.
            if (!c || !c->IsLive() || c->isTrigger()) continue;
            if (!LayerMask(obstacleMask).Contains(c->gameObject()->layer())) continue;
            Bounds b = c->bounds();
            if (b.Intersects(area)) g.obstacles.push_back(b);
        }
    }
    mBuiltLinks.clear();
    for (auto& r : mLinks) {
        OffMeshLink* l = r.get();
        if (!l || !l->isActiveAndEnabled() || !l->activated) continue;
        if (!l->startTransform || !l->endTransform) {
            Log::Warn("OffMeshLink on \"" + l->transform()->GetPath() + "\" needs a start and an end; it is left out");
            continue;
        }
        NavLinkInput li;
        li.start = l->startTransform->position();
        li.end = l->endTransform->position();
        li.bidirectional = l->biDirectional;
        // The id is the index the link takes in mBuiltLinks on the next line, which is how LinkOf
        // finds it again. Links left out take no number: if the first is inactive, the second gets
        // 0.
        li.userId = static_cast<unsigned int>(mBuiltLinks.size());
        mBuiltLinks.emplace_back(l);
        in.links.push_back(li);
    }
}

namespace {

// Kept outside NavWorld so that the static bake functions can run without creating it.
struct Bake {
    std::filesystem::path file;
    bool read = false;
    std::vector<NavBakedMesh> meshes;
    std::vector<NavBakedMesh>* record = nullptr;
    int used = 0;
};

Bake& TheBake() {
    static Bake bake;
    return bake;
}

}  // namespace

void NavWorld::UseBake(const std::filesystem::path& file) {
    Bake& b = TheBake();
    // Naming the same file again keeps the meshes already read; only the counter starts over.
    if (file != b.file) {
        b.meshes.clear();
        b.read = false;
    }
    b.file = file;
    b.used = 0;
}

// The sink is not owned: it must outlive the recording, so pass null before destroying it.
void NavWorld::RecordBakes(std::vector<NavBakedMesh>* sink) { TheBake().record = sink; }

int NavWorld::BakedBuilds() { return TheBake().used; }

dtNavMesh* NavWorld::BakedOrBuilt(const NavBuildInput& in, std::string& log) {
    Bake& bake = TheBake();
    // Recording comes before any lookup, so what is captured is a real build and not a copy from
    // the bake.
    if (bake.record) {
        dtNavMesh* mesh = NavBuild::BuildMesh(in, log);
        // Only clean builds are baked, so a baked one logs as the build did.
        if (mesh && log.empty()) {
            NavBakedMesh b = NavBake::Capture(in, *mesh);
            auto& rec = *bake.record;
            if (std::none_of(rec.begin(), rec.end(), [&](const NavBakedMesh& r) { return r.key == b.key; }))
                rec.push_back(std::move(b));
        }
        return mesh;
    }
    if (!bake.file.empty() && !bake.read) {
        // Set before the attempt, so a missing or broken file is tried once and not at every
        // build.
        bake.read = true;
        std::string error;
        std::error_code ec;
        // A missing file is passed over silently; only one that exists and cannot be read gives a
        // warning.
        if (std::filesystem::exists(bake.file, ec) && !NavBake::ReadFile(bake.file, bake.meshes, error))
            Log::Warn("Navigation mesh: " + error + "; the meshes are built instead");
    }
    if (!bake.meshes.empty()) {
        const std::string key = NavBake::Key(in);
        for (const NavBakedMesh& b : bake.meshes) {
            if (b.key != key) continue;
            if (dtNavMesh* mesh = NavBake::Make(b)) {
                ++bake.used;
                return mesh;
            }
            // A matching entry that cannot be made into a mesh ends the search, and the mesh is
            // built as usual.
            break;
        }
    }
    return NavBuild::BuildMesh(in, log);
}

void NavWorld::RebuildAll() {
    // Cleared first, so a change marked while the input is being collected still leads to another
    // build.
    mDirty = false;
    NavBuildInput in;
    CollectInput(in);
    std::string log;
    // This frees the old mesh while the query still points at it. The query is bound to the new
    // mesh below; if there is none, the mMesh checks keep it from being used.
    mMesh.reset(BakedOrBuilt(in, log));
    // Copied before the input is moved away on the next line.
    mSettings = in.settings;
    mBuiltInput = std::move(in);
    mBuiltWhole = true;
    if (mMesh) {
        if (!mQuery) mQuery.reset(dtAllocNavMeshQuery());
        // 4096 is the size of the query's search node pool. Without a working query the mesh is
        // dropped too, so EnsureBuilt reports false.
        if (!mQuery || dtStatusFailed(mQuery->init(mMesh.get(), 4096))) {
            mMesh.reset();
            log += "; the navigation query could not be made";
        }
    }
    // Both versions rise even when the build fails, since the old mesh is gone either way.
    ++mMeshVersion;
    ++mTileVersion;
    if (!log.empty()) Log::Warn("Navigation mesh: " + log);
}

void NavWorld::RebuildArea(const Bounds& area) {
    DropDead();
    // A partial rebuild needs a current mesh to patch; with pending changes or no mesh the whole
    // is built.
    if (mDirty || !mMesh) {
        RebuildAll();
        return;
    }
    NavBuildInput in;
    CollectInput(in);
    // All tiles must share one set of settings, so a change in them cannot be limited to an area.
    if (!(in.settings == mSettings)) {
        RebuildAll();
        return;
    }
    // Nothing changed since the last build (the booths of the hall ask one
    // after another at the start): the tiles would come out as they are.
    if (mBuiltWhole && SameInput(in, mBuiltInput)) return;
    std::string log;
    // Tiles are replaced inside the same dtNavMesh, so the query and crowd stay bound to it and
    // only the tile version rises.
    NavBuild::RebuildTiles(mMesh.get(), in, area, log);
    // The tiles outside the area stay as the earlier input made them: from
    // here on the mesh is of no one input.
    mBuiltWhole = false;
    mBuiltInput = NavBuildInput();
    ++mTileVersion;
    if (!log.empty()) Log::Warn("Navigation mesh: " + log);
}

dtPolyRef NavWorld::Nearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3* snapped) const {
    if (!mQuery || !mMesh) return 0;
    dtPolyRef ref = 0;
    float nearest[3] = {p.x, p.y, p.z};
    mQuery->findNearestPoly(&p.x, &halfExtents.x, &mFilter, &ref, nearest);
    // snapped is left untouched when nothing is found, so callers must test the returned reference
    // before reading it.
    if (ref && snapped) *snapped = glm::vec3(nearest[0], nearest[1], nearest[2]);
    return ref;
}

bool NavWorld::ComputePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                           NavMeshPathStatus& status, std::string* error) {
    // The outputs are reset before anything can fail, so a false return leaves no corners and an
    // invalid status.
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!EnsureBuilt()) return fail("there is no navigation mesh");
    glm::vec3 s, e;
    // Both ends are snapped to the mesh within queryExtents, and the path runs between the snapped
    // points, not the given ones.
    dtPolyRef startRef = Nearest(from, queryExtents, &s);
    if (!startRef) return fail("the start point " + Text(from) + " is not on the navigation mesh");
    dtPolyRef endRef = Nearest(to, queryExtents, &e);
    if (!endRef) return fail("the end point " + Text(to) + " is not on the navigation mesh");
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    mQuery->findPath(startRef, endRef, &s.x, &e.x, &mFilter, polys, &n, kMaxPathPolys);
    if (n <= 0) return fail("no path from " + Text(from) + " to " + Text(to));
    // When the goal cannot be reached, Detour returns the way to the polygon nearest to it, so a
    // last polygon other than endRef marks a partial path.
    bool partial = polys[n - 1] != endRef;
    // Draws the end back onto the last polygon reached, so that the corners stop there instead of
    // heading for the unreachable goal.
    if (partial) mQuery->closestPointOnPoly(polys[n - 1], &e.x, &e.x, nullptr);
    float straight[kMaxPathPolys * 3];
    unsigned char flags[kMaxPathPolys];
    dtPolyRef refs[kMaxPathPolys];
    int ns = 0;
    mQuery->findStraightPath(&s.x, &e.x, polys, n, straight, flags, refs, &ns, kMaxPathPolys, 0);
    if (ns <= 0) return fail("no path from " + Text(from) + " to " + Text(to));
    for (int i = 0; i < ns; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    // A start and end at the same spot can give a single corner; it is doubled so that a
    // successful path has at least two.
    if (corners.size() == 1) corners.push_back(corners.front());
    status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

OffMeshLink* NavWorld::LinkOf(dtPolyRef connection) const {
    if (!mMesh) return nullptr;
    const dtOffMeshConnection* con = mMesh->getOffMeshConnectionByRef(connection);
    // Null for a polygon that is not an off-mesh connection; the last line also gives null once
    // the link component is gone.
    if (!con || con->userId >= mBuiltLinks.size()) return nullptr;
    return mBuiltLinks[con->userId].get();
}

void NavWorld::FrameStart() {
    DropDead();
    if (mDirty) RebuildAll();
}

void NavWorld::AfterUpdate() {
    const float dt = Time::deltaTime();
    // Seekers come first, so agents stepping in this frame already see the answers.
    StepSeekers();
    DropDeadRefs(mAgents);
    // Walks a copy, because a step may enable or disable agents and so change mAgents. The
    // references in the copy turn null for agents destroyed meanwhile.
    for (auto& r : std::vector<Ref<NavAgent>>(mAgents)) {
        NavAgent* a = r.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        Guarded("the agent step", a, [&] { a->Step(dt); });
    }
    StepCrowd(dt);
}

void NavWorld::StepSeekers() {
    if (mSeekers.empty()) return;
    const int32_t frame = Time::frameCount();
    // Seekers queued during an answer land in mSeekers, not in this copy, and wait for the next
    // frame.
    for (auto& r : std::vector<Ref<Seeker>>(mSeekers))
        if (Seeker* s = r.get()) s->Answer(frame);
    std::erase_if(mSeekers, [](const Ref<Seeker>& r) { return !r || r->IsDone(); });
}

void NavWorld::StepCrowd(float dt) {
    DropDeadRefs(mControllers);
    std::vector<AvoidanceController*> want;
    float maxRadius = 0;
    for (auto& r : mControllers) {
        AvoidanceController* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // The crowd moves on the XZ plane and needs a real radius; a controller that no longer
        // fits gives up its slot.
        if (c->radius <= 0 || c->movementPlane != MovementPlane::XZ) {
            if (c->mCrowdIndex >= 0 && mCrowd) mCrowd->removeAgent(c->mCrowdIndex);
            c->mCrowdIndex = -1;
            continue;
        }
        want.push_back(c);
        maxRadius = std::max(maxRadius, c->radius);
    }
    // A zero dt would divide by zero below. EnsureBuilt may rebuild and raise mMeshVersion, so it
    // has to run before the version is compared.
    if (want.empty() || dt <= 0 || !AvoidanceOn() || !EnsureBuilt()) return;

    const int needed = static_cast<int>(want.size());
    // A crowd is tied to one mesh, one capacity and one largest radius, so outgrowing any of these
    // means making a new one.
    if (!mCrowd || mCrowdMeshVersion != mMeshVersion || needed > mCrowdCapacity || maxRadius > mCrowdMaxRadius) {
        // Doubles from the last capacity, at least 64, so the crowd is not remade for each new
        // controller: 100 controllers give 128.
        int capacity = std::max(64, mCrowdCapacity);
        while (capacity < needed) capacity *= 2;
        const float radius = std::max({maxRadius, mCrowdMaxRadius, 1.0f});
        mCrowd.reset(dtAllocCrowd());
        if (!mCrowd || !mCrowd->init(capacity, radius, mMesh.get())) {
            mCrowd.reset();
            Log::Error("Navigation: the avoidance crowd could not be made");
            return;
        }
        mCrowdCapacity = capacity;
        mCrowdMaxRadius = radius;
        mCrowdMeshVersion = mMeshVersion;
        // The old slots went with the old crowd, so the indices of all controllers are cleared,
        // not just of those moving now.
        for (auto& r : mControllers)
            if (r) r->mCrowdIndex = -1;
    }

    std::vector<glm::vec3> before(want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        AvoidanceController* c = want[i];
        const glm::vec3 pos = c->transform()->position();
        dtCrowdAgentParams p;
        // Zeroes the fields that are not set below.
        std::memset(&p, 0, sizeof(p));
        p.radius = c->radius;
        p.height = std::max(c->height, 0.1f);
        p.maxSpeed = std::max(std::max(c->mMaxSpeed, c->mSpeed), 0.01f);
        // Full speed is reached in about an eighth of a second: a maxSpeed of 3 gives 24.
        p.maxAcceleration = std::max(p.maxSpeed * 8.0f, 1.0f);
        p.collisionQueryRange = c->radius * 12.0f;
        p.pathOptimizationRange = c->radius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = 0;
        if (c->mCrowdIndex >= 0) {
            dtCrowdAgent* ag = mCrowd->getEditableAgent(c->mCrowdIndex);
            const glm::vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
            // A small gap is ordinary movement, a large one a teleport. With radius 0.5 the limit
            // is 2; with 0.1 it stays at 1. Beyond it the agent is added afresh, so Detour looks
            // up its polygon again.
            if (!ag->active || NavMath::FlatDistance(at, pos) > std::max(1.0f, c->radius * 4.0f)) {
                mCrowd->removeAgent(c->mCrowdIndex);
                c->mCrowdIndex = -1;
            } else {
                // Only x and z are taken over; the height remains the crowd's own.
                ag->npos[0] = pos.x;
                ag->npos[2] = pos.z;
                mCrowd->updateAgentParameters(c->mCrowdIndex, &p);
            }
        }
        if (c->mCrowdIndex < 0) c->mCrowdIndex = mCrowd->addAgent(&pos.x, &p);
        // The crowd had no room for it; the loop after the update skips it as well.
        if (c->mCrowdIndex < 0) continue;
        const dtCrowdAgent* ag = mCrowd->getAgent(c->mCrowdIndex);
        // Taken from the crowd, not the transform, because adding an agent can snap it to the
        // mesh, and that shift must not count as movement.
        before[i] = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
        glm::vec3 vel(0.0f);
        // A locked controller asks for zero velocity but stays in the crowd, so the others still
        // steer around it.
        if (c->mHasTarget && !c->locked) {
            glm::vec3 d = c->mTarget - before[i];
            d.y = 0;
            const float dist = glm::length(d);
            // The last term prevents overshooting: 0.05 from the target with dt 0.02, the speed is
            // at most 2.5.
            const float speed = std::min({c->mSpeed, p.maxSpeed, dist / dt});
            if (dist > 1e-5f) vel = d / dist * speed;
        }
        mCrowd->requestMoveVelocity(c->mCrowdIndex, &vel.x);
    }
    mCrowd->update(dt, nullptr);
    const int32_t frame = Time::frameCount();
    for (size_t i = 0; i < want.size(); ++i) {
        AvoidanceController* c = want[i];
        // Cleared first, so a controller skipped below is not left with a stamp from an earlier
        // step.
        c->mCrowdFrame = -1;
        if (c->mCrowdIndex < 0) continue;
        const dtCrowdAgent* ag = mCrowd->getAgent(c->mCrowdIndex);
        if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        glm::vec3 delta(ag->npos[0] - before[i].x, 0.0f, ag->npos[2] - before[i].z);
        // Separation can push a locked agent inside the crowd; that push is not passed on.
        if (c->locked) delta = glm::vec3(0.0f);
        c->mCrowdDelta = delta;
        c->mCrowdDt = dt;
        c->mCrowdFrame = frame;
    }
}

// NavMesh: the static face of the navigation world.

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int32_t) {
    hit = NavMeshHit{};
    auto& w = NavWorld::Get();
    if (!w.EnsureBuilt() || maxDistance < 0) return false;
    glm::vec3 snapped;
    // The search area is a box whose corners lie farther away than maxDistance, hence the distance
    // check below. With a limit of 1, a point off by (0.9, 0.9, 0) is about 1.27 away and is
    // refused.
    const glm::vec3 ext(maxDistance);
    if (!w.Nearest(source, ext, &snapped)) return false;
    const float d = glm::distance(snapped, source);
    if (d > maxDistance) return false;
    hit.position = snapped;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int32_t, NavMeshPath& path) {
    path.ClearCorners();
    return NavWorld::Get().ComputePath(source, target, path.corners, path.status, nullptr);
}

bool NavMesh::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int32_t) {
    hit = NavMeshHit{};
    auto& w = NavWorld::Get();
    glm::vec3 s;
    dtPolyRef ref = w.EnsureBuilt() ? w.Nearest(source, w.queryExtents, &s) : 0;
    // A start off the mesh counts as blocked on the spot, with distance 0. True means that
    // something was hit.
    if (!ref) {
        hit.position = source;
        hit.hit = true;
        return true;
    }
    float t = 0, normal[3];
    dtPolyRef visited[kMaxPathPolys];
    int nvisited = 0;
    w.query()->raycast(ref, &s.x, &target.x, w.filter(), &t, normal, visited, &nvisited, kMaxPathPolys);
    // Detour sets t to FLT_MAX when the ray reaches its end without meeting a wall.
    if (t >= 1.0f || t == FLT_MAX) {
        hit.position = target;
        hit.distance = glm::distance(s, target);
        return false;
    }
    // t is the fraction of the way from the snapped start: 0.25 on a ray 8 long stops after 2.
    hit.position = s + (target - s) * t;
    if (nvisited > 0) {
        float h = hit.position.y;
        // The ray ignores height, so y is read from the last polygon crossed; if that fails, the
        // interpolated height stays.
        if (dtStatusSucceed(w.query()->getPolyHeight(visited[nvisited - 1], &hit.position.x, &h))) hit.position.y = h;
    }
    hit.distance = glm::distance(s, hit.position);
    hit.hit = true;
    return true;
}

// Falls back to a full rebuild when changes are pending, and may do nothing when the input is
// unchanged.
void NavMesh::UpdateGraphs(const Bounds& bounds) { NavWorld::Get().RebuildArea(bounds); }
void NavMesh::Rebuild() { NavWorld::Get().RebuildAll(); }
bool NavMesh::HasMesh() { return NavWorld::Get().EnsureBuilt(); }

int32_t NavMesh::PolygonCount() {
    auto& w = NavWorld::Get();
    if (!w.EnsureBuilt()) return 0;
    const dtNavMesh* m = w.mesh();
    int32_t count = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        // Empty tile slots have no header. Detour stores off-mesh connections as polygons, so they
        // are taken off: 40 polygons with 2 connections count as 38.
        if (t && t->header) count += t->header->polyCount - t->header->offMeshConCount;
    }
    return count;
}

// Applies from the next path or raycast without a rebuild; SamplePosition uses its own maxDistance
// instead.
void NavMesh::SetQueryExtents(const glm::vec3& halfExtents) { NavWorld::Get().queryExtents = halfExtents; }
glm::vec3 NavMesh::QueryExtents() { return NavWorld::Get().queryExtents; }

}  // namespace engine
