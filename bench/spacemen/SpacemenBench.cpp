// A station frame with workers: the 40 machines of the machines benchmark,
// and N workers (30, 60, 120, 240) from the shipped templates with their head
// canvases and state icons: half walk back and forth past obstacles on the
// steering layers, half work on long build jobs. One frame step per
// iteration; the time should grow linearly with N.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/common/MachineStage.h"
#include "engine/assets/Asset.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/station/SpaceMan.h"
#include "game/station/roles/SpacemanStates.h"

namespace {

// Workers share six templates and six ids: worker 7 is made from Role_2 with id 1. The result is
// null when the template does not load.
game::SpaceMan* Worker(int32_t i, const glm::vec3& pos) {
    const std::string path = "Prefabs/Scene/Role/Role_" + std::to_string(i % 6 + 1);
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!prefab || !prefab->prefab) return nullptr;
    engine::GameObject* go = engine::Instantiate(*prefab->prefab);
    auto* man = go->GetComponent<game::SpaceMan>();
    auto info = std::make_shared<game::SpacemanInfo>();
    info->id = i % 6;
    info->worldPos = pos;
    // Stamina and blood start at their totals, and the whole info is filled in before Init
    // receives it.
    info->stamina = info->totalStamina = 10;
    info->blood = 100;
    info->totalBlood = 100;
    info->moveSpeed = 6;
    info->isUnlock = info->isCanUse = true;
    man->Init(info);
    return man;
}

void BM_StationFrameWithWorkers(benchmark::State& state) {
    // Half the argument walks and half builds, so an even argument gives exactly N workers.
    const int half = static_cast<int>(state.range(0)) / 2;
    bench::MachineStage stage("station-bench-spacemen");
    // After an error the setup below still runs, but the timed loop makes no pass.
    if (const std::string err = stage.Check(); !err.empty()) state.SkipWithError(err.c_str());
    // Obstacles on the layers 2 and 8 across the walkers' lanes.
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(i % 2 ? 8 : 2);
        // The walls stand at z 20, midway between the walkers' two ends at z 10 and 30, from x -60
        // to -6.
        wall->transform()->SetPosition({-60.0f + static_cast<float>(i) * 6, 2, 20});
        wall->AddComponent<engine::BoxCollider>()->SetSize({3, 4, 1});
    }
    std::vector<game::SpaceMan*> walkers, builders;
    for (int i = 0; i < half; ++i)
        walkers.push_back(Worker(i, {-60.0f + static_cast<float>(i) * 4, 2, 10}));
    for (int i = 0; i < half; ++i) {
        const glm::vec3 at{-60.0f + static_cast<float>(i) * 4, 0, -20};
        engine::GameObject* siteGo = engine::GameObject::Create("Site");
        siteGo->transform()->SetPosition(at);
        auto* site = siteGo->AddComponent<game::BaseBuilding>();
        // A build time this long keeps the job from finishing, so the builders stay at work
        // through the whole run.
        site->constructInfo->progressTime = 1e9f;
        // The numbering goes on where the walkers' ended, and the worker starts 0.3 units from the
        // site, with next to no way to go.
        game::SpaceMan* man = Worker(i + half, at + glm::vec3(0, 0, 0.3f));
        man->ExecuteTask(std::make_shared<game::SpacemanTask>(site, game::TaskEnum::Build, game::PriorityEnum::Important,
                                                              nullptr, 1, at));
        builders.push_back(man);
    }
    // Sends idle walkers to the far side of the walls and leaves busy ones alone. One at z 10 gets
    // z 30 as its target, and one at z 30 gets z 10; x stays that of its own lane.
    auto walkAgain = [&walkers] {
        for (size_t i = 0; i < walkers.size(); ++i) {
            game::SpaceMan* man = walkers[i];
            if (!man || !man->IsIdle()) continue;
            auto walk = std::make_shared<game::SpacemanTask>();
            walk->taskEnum = game::TaskEnum::Walk;
            const float z = man->transform()->position().z < 20 ? 30.0f : 10.0f;
            walk->walkTarget = glm::vec3(-60.0f + static_cast<float>(i) * 4, 2, z);
            man->ExecuteTask(walk);
        }
    };
    walkAgain();
    for (int i = 0; i < 60; ++i) engine::World::Get().Step(1.0f / 60);
    // After one second each builder must be in exactly BuildState. Otherwise the run is marked as
    // failed, since idle workers would make the frame look cheaper than it is.
    int working = 0;
    for (auto* b : builders) working += b && b->FsmSystem()->NowState()->IsExactly<game::BuildState>() ? 1 : 0;
    if (working != half) state.SkipWithError(("workers at work: " + std::to_string(working)).c_str());
    for (auto _ : state) {
        engine::World::Get().Step(1.0f / 60);
        // Collecting and sending walkers off again are timed with the step; without them the
        // machines' output would go uncollected and the walkers would stand still after one
        // crossing.
        stage.Collect();
        walkAgain();
    }
}
BENCHMARK(BM_StationFrameWithWorkers)->Arg(30)->Arg(60)->Arg(120)->Arg(240)->Unit(benchmark::kMicrosecond);

}  // namespace
