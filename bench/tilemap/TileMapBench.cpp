// Building and combining a 64 x 64 floor of 3 storeys with the shipped kit.
// Goal: under 200 ms per build and combine. Peak memory is reported too, the
// split between placing the tiles and merging their meshes, and what clearing
// the middle storey and tearing the whole level down take (not in the goal).
// The editing tool fills the grid as one batch; the one-by-one run shows what
// the same placements cost made singly.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/mesh/MeshFilter.h"
#include "game/tilemap/Combiner.h"
#include "game/tilemap/EditorLevelSpawner.h"
#include "game/tilemap/TileKit.h"

using namespace engine;
using namespace TileMap3D;

namespace {

constexpr int kSize = 64;
constexpr int kFloors = 3;

double PeakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BuildAndCombine(benchmark::State& state, bool batch) {
    int64_t triangles = 0;
    double buildMs = 0, combineMs = 0, objects = 0, clearMs = 0, teardownMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World::Get().Reset();
        std::vector<std::string> errors;
        auto kit = LoadTileKit(std::filesystem::path(STATION_SOURCE_DIR) / "data/tilemap/kit.json", errors);
        if (!kit) {
            state.SkipWithError(errors.empty() ? "kit" : errors.front().c_str());
            return;
        }
        GameObject* level = GameObject::Create("Level");
        auto* spawner = level->AddComponent<EditorLevelSpawner>();
        std::vector<GameObject*> areas;
        for (int f = 0; f < kFloors; ++f) {
            GameObject* a = GameObject::Create("Area" + std::to_string(f));
            a->transform()->SetParent(level->transform());
            areas.push_back(a);
        }
        spawner->UpdateTileset(kit->palette);
        spawner->SetAreas(kSize, kSize, kFloors, areas, kit->floorMesh);
        spawner->InitializeMatrix(kSize, kSize, kFloors);
        spawner->selectedTile = kit->palette[0];
        GameObject* out = GameObject::Create("Floor");
        auto* combiner = out->AddComponent<Combiner>();
        std::vector<std::vector<TilePlacement>> cells(kFloors);
        std::vector<glm::vec3> middle;
        for (int f = 0; f < kFloors; ++f)
            for (int z = 1; z <= kSize; ++z)
                for (int x = 1; x <= kSize; ++x) {
                    cells[f].push_back({{x - 0.5f, static_cast<float>(f), z - 0.5f}, {x, 0, z}});
                    if (f == 1) middle.push_back({x, 0, z});
                }
        const size_t before = World::Get().AllObjects().size();
        state.ResumeTiming();

        auto t0 = std::chrono::steady_clock::now();
        if (batch) spawner->BeginBatch();
        for (int f = 0; f < kFloors; ++f) {
            spawner->currentHeight = f;
            if (batch) spawner->Fill(cells[f]);
            else
                for (const auto& c : cells[f]) spawner->Create(c.spawnPoint, c.tileIndex);
        }
        if (batch) spawner->EndBatch();
        auto t1 = std::chrono::steady_clock::now();
        combiner->GetHierarchy(areas);
        auto t2 = std::chrono::steady_clock::now();

        state.PauseTiming();
        triangles = out->GetComponent<MeshFilter>()->sharedMesh()->triangleCount();
        buildMs += Ms(t1 - t0);
        combineMs += Ms(t2 - t1);
        // Slots of every object made while building, the ones destroyed by rebuilds included.
        objects = static_cast<double>(World::Get().AllObjects().size() - before);
        auto t3 = std::chrono::steady_clock::now();
        spawner->currentHeight = 1;
        if (batch) spawner->Clear(middle);
        else
            for (const auto& i : middle) spawner->DeleteTile(i);
        auto t4 = std::chrono::steady_clock::now();
        World::Get().Reset();
        auto t5 = std::chrono::steady_clock::now();
        clearMs += Ms(t4 - t3);
        teardownMs += Ms(t5 - t4);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = buildMs / n;
    state.counters["combine_ms"] = combineMs / n;
    state.counters["clear_floor_ms"] = clearMs / n;
    state.counters["teardown_ms"] = teardownMs / n;
    state.counters["objects_made"] = objects;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["peak_MiB"] = PeakMiB();
}

void BM_BuildAndCombineFloor(benchmark::State& state) { BuildAndCombine(state, true); }
void BM_BuildAndCombineFloorOneByOne(benchmark::State& state) { BuildAndCombine(state, false); }
BENCHMARK(BM_BuildAndCombineFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildAndCombineFloorOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
