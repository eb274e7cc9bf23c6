#pragma once
// The navigation state shared by NavMesh and the navigation components: the
// registered surfaces and links, the Detour mesh and query, the crowd for
// avoidance, and the per-frame steps. Engine-internal; game code uses
// NavMesh and the components.
//
// Frame steps (systems of the frame loop):
//   Input        rebuild the mesh when a surface or link came or went
//   AfterUpdate  answer the path requests of earlier frames (Seeker),
//                move the agents (NavAgent), step the crowd (AvoidanceController)

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Object.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;

namespace engine {

class NavMeshSurface;
class OffMeshLink;
class NavAgent;
class AvoidanceController;
class Seeker;
class AvoidanceSimulator;

class NavWorld {
public:
    static NavWorld& Get();

    // Registration, by the components' enable and disable hooks.
    void AddSurface(NavMeshSurface* s);
    void RemoveSurface(NavMeshSurface* s);
    void AddLink(OffMeshLink* l);
    void RemoveLink(OffMeshLink* l);
    void AddAgent(NavAgent* a);
    void RemoveAgent(NavAgent* a);
    void AddController(AvoidanceController* c);
    void RemoveController(AvoidanceController* c);
    void QueueSeeker(Seeker* s);
    // Avoidance simulators: avoidance runs unless every one of them is off.
    void AddSimulator(AvoidanceSimulator* s);
    void RemoveSimulator(AvoidanceSimulator* s);
    bool AvoidanceOn();
    void MarkDirty() { mDirty = true; }

    // Builds when due; true when there is a mesh.
    bool EnsureBuilt();
    void RebuildAll();
    // Full builds take their tiles from this bake when it holds their exact
    // input (read at the first build; empty: always build). Static, so the
    // host sets it without making the navigation's frame steps early.
    static void UseBake(const std::filesystem::path& file);
    // Every full build from here on is kept in `sink` (once per input), and
    // none is taken from a bake; null stops.
    static void RecordBakes(std::vector<NavBakedMesh>* sink);
    // Full builds taken from the bake since the last UseBake.
    static int BakedBuilds();
    void RebuildArea(const Bounds& area);

    dtNavMesh* mesh() const { return mMesh.get(); }
    dtNavMeshQuery* query() const { return mQuery.get(); }
    const dtQueryFilter* filter() const { return &mFilter; }
    const NavBuildSettings& settings() const { return mSettings; }
    // Bumped by every full rebuild, and by every partial one.
    uint64_t meshVersion() const { return mMeshVersion; }
    uint64_t tileVersion() const { return mTileVersion; }

    glm::vec3 queryExtents{2.0f, 4.0f, 2.0f};

    // The nearest polygon within the half extents; 0 for none.
    dtPolyRef Nearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3* snapped) const;
    // Corners from `from` to `to`; false with a reason in `error` when there is no path.
    bool ComputePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                     NavMeshPathStatus& status, std::string* error);
    // The link component of an off-mesh connection polygon.
    OffMeshLink* LinkOf(dtPolyRef connection) const;

private:
    NavWorld();
    void FrameStart();
    void AfterUpdate();
    void StepSeekers();
    void StepCrowd(float dt);
    void CollectInput(NavBuildInput& in);
    dtNavMesh* BakedOrBuilt(const NavBuildInput& in, std::string& log);
    void DropDead();

    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };

    std::vector<Ref<NavMeshSurface>> mSurfaces;
    std::vector<Ref<OffMeshLink>> mLinks;
    std::vector<Ref<OffMeshLink>> mBuiltLinks;  // by connection user id
    std::vector<Ref<NavAgent>> mAgents;
    std::vector<Ref<AvoidanceController>> mControllers;
    std::vector<Ref<Seeker>> mSeekers;
    std::vector<Ref<AvoidanceSimulator>> mSimulators;

    std::unique_ptr<dtNavMesh, MeshDeleter> mMesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> mQuery;
    dtQueryFilter mFilter;
    NavBuildSettings mSettings;
    // What the whole mesh was built from, while one input made all of it.
    NavBuildInput mBuiltInput;
    bool mBuiltWhole = false;
    bool mDirty = false;
    uint64_t mMeshVersion = 1, mTileVersion = 1;

    std::unique_ptr<dtCrowd, CrowdDeleter> mCrowd;
    uint64_t mCrowdMeshVersion = 0;
    int mCrowdCapacity = 0;
    float mCrowdMaxRadius = 0;
};

}  // namespace engine
