// Taps and ground rays against a station of buildings: 1,000 rays per frame
// (half from the camera, half straight down) against 200 building meshes on
// a floor, while one spaceman walks (so the physics scene refits once per
// frame). Goal: under 0.2 ms per frame.

#include <benchmark/benchmark.h>

#include <random>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/Physics.h"
#include "tests/common/BoxMeshes.h"

using namespace engine;

namespace {

// A block with storeys, balconies and roof boxes: about 500 triangles.
std::shared_ptr<Mesh> BuildingMesh(uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes;
    const float height = 6.0f + 6.0f * u(rng);
    boxes.push_back({{-3, 0, -3}, {3, height, 3}});
    for (int i = 0; i < 40; ++i) {
        float y = u(rng) * height;
        float x = -3.5f + 7.0f * u(rng), z = -3.5f + 7.0f * u(rng);
        boxes.push_back({{x - 0.5f, y, z - 0.5f}, {x + 0.5f, y + 0.3f + u(rng), z + 0.5f}});
    }
    return testing_meshes::BoxesMesh(boxes);
}

struct Station {
    std::vector<Ray> rays;
    GameObject* walker = nullptr;
};

Station MakeStation(bool convex) {
    World::Get().Reset();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({260, 1, 140});
    std::vector<std::shared_ptr<Mesh>> kinds;
    for (uint32_t k = 0; k < 6; ++k) kinds.push_back(BuildingMesh(k + 1));
    for (int i = 0; i < 200; ++i) {
        GameObject* b = GameObject::Create("Building");
        b->transform()->SetPosition({-114.0f + 12.0f * static_cast<float>(i % 20), 0, -54.0f + 12.0f * static_cast<float>(i / 20)});
        b->transform()->SetRotation(glm::angleAxis(u(rng) * 6.283f, glm::vec3(0, 1, 0)));
        b->transform()->SetLocalScale(glm::vec3(0.8f + 0.4f * u(rng)));
        b->AddComponent<MeshFilter>()->SetSharedMesh(kinds[static_cast<size_t>(i) % kinds.size()]);
        b->AddComponent<MeshCollider>()->SetConvex(convex);
    }
    Station s;
    s.walker = GameObject::Create("Spaceman");
    s.walker->AddComponent<CapsuleCollider>();
    // Taps from the station camera onto points of the station, and ground
    // rays straight down onto it.
    const glm::vec3 eye(0, 90, -150);
    for (int i = 0; i < 1000; ++i) {
        glm::vec3 spot(-125.0f + 250.0f * u(rng), 0, -65.0f + 130.0f * u(rng));
        if (i % 2 == 0) s.rays.emplace_back(eye, spot - eye);
        else s.rays.emplace_back(spot + glm::vec3(0, 40, 0), glm::vec3(0, -1, 0));
    }
    return s;
}

void BM_1000RaysAgainst200BuildingMeshes(benchmark::State& state) {
    Station s = MakeStation(state.range(0) != 0);
    int64_t frame = 0, hits = 0;
    for (auto _ : state) {
        s.walker->transform()->SetPosition({static_cast<float>(frame++ % 100), 0, 0});
        for (const Ray& r : s.rays) {
            RaycastHit hit;
            hits += Physics::Raycast(r, hit) ? 1 : 0;
        }
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(frame * 1000);
    state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::Get().Reset();
}
BENCHMARK(BM_1000RaysAgainst200BuildingMeshes)->ArgName("convex")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
