// One frame of a level in a fight: the shipped ship with its wingman, 100
// monsters of the five pooled kinds on their behaviour trees, walking the
// level's navigation mesh around the ship, and 200 bullets in flight (the
// ship's at the monsters, the monsters' at the ship) that hit through their
// triggers; the ship's own attack locks on and fires. Goal: under 0.5 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/common/ResetWorld.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/ui/RectTransform.h"
#include "game/exploration/BaseBullet.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/BaseWeapon.h"
#include "game/exploration/BulletManager.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/RiskShipManager.h"
#include "game/exploration/ShipAttack.h"
#include "game/hangar/HangarRecords.h"
#include "game/ui/UIManager.h"

namespace {

using namespace game;

engine::GameObject* Make(const std::string& path) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    return asset && asset->prefab ? engine::Instantiate(*asset->prefab) : nullptr;
}

constexpr const char* kKinds[] = {"StudMonster", "TurtleMonster", "FireBrainMonster", "ElectricEelMonster",
                                  "BoomMonster"};

void BM_LevelCombatFrame(benchmark::State& state) {
    const auto save = bench::FreshWorld("station-bench-level-combat");
    engine::Random::InitState(11);
    engine::GameObject* root = engine::GameObject::Create("UIManager");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<UIManager>();
    engine::World::Get().Step(0.02f);

    // The level's floor, as its navigation scene lays it.
    auto* floor = engine::GameObject::Create("Navmesh")->AddComponent<engine::NavMeshSurface>();
    floor->boxes.push_back({glm::vec3(0, -0.5f, 0), glm::vec3(1000, 1, 1000)});
    floor->settings.agentRadius = 8;
    floor->settings.agentHeight = 4;
    floor->settings.agentClimb = 1;
    floor->settings.cellSize = 4;
    floor->settings.cellHeight = 0.5f;
    engine::NavMesh::Rebuild();

    WeaponsData::Instance()->curSelect = WeaponType::BulletWeapon;
    LevelManager* levels = LevelManager::Instance();
    levels->CurLevelIdx = LevelManager::ConvertLevelIdx("1_1");
    engine::GameObject* ship = Make("Prefabs/Level/Ship/RiskShip2");
    RiskShipManager::Instance()->CurShip = ship;
    auto property = std::make_shared<ShipProperty>();
    property->blood = 1 << 30;  // the monsters' bullets never end the run
    ship->GetComponent<RiskShip>()->Init(property);
    ship->transform()->SetPosition({0, 0, 0});
    engine::GameObject* level = Make("Prefabs/Level/Level1_1");
    levels->CurLevel = level->GetComponent<Level>();
    levels->CurLevel->Init();

    // 100 monsters in a ring 40 to 200 units round the ship, too tough to die.
    std::vector<BaseMonster*> monsters;
    for (int i = 0; i < state.range(1); ++i) {
        engine::GameObject* go = Make(std::string("Prefabs/Monster/") + kKinds[i % 5]);
        const float a = static_cast<float>(i) * 0.7f;
        const float r = 40.0f + static_cast<float>(i % 9) * 20.0f;
        go->transform()->SetPosition({std::cos(a) * r, 0, std::sin(a) * r});
        go->transform()->SetParent(level->transform());
        go->SetActive(true);
        auto* m = go->GetComponent<BaseMonster>();
        m->Init();
        m->proprety->blood = 1 << 30;
        m->StartAction();
        monsters.push_back(m);
    }

    // Keeps half the bullets flying from the ship at the monsters and half
    // from the monsters at the ship (fire-brain bullets), so that they meet
    // their marks at spread-out times as in a fight.
    std::vector<engine::Ref<BaseBullet>> bullets;
    size_t next = 0;
    auto launch = [&](BulletType type, const glm::vec3& from, const glm::vec3& at) {
        engine::GameObject* go = BulletManager::Instance()->GetBullet(type);
        auto* bullet = go ? go->GetComponent<BaseBullet>() : nullptr;
        if (!bullet) return;
        BulletData data;
        data.type = type;
        data.pos = from;
        data.lookPos = at;
        data.speed = 300;
        data.continueTime = 1;
        data.damage = 1;
        bullet->Launch(data);
        bullets.emplace_back(bullet);
    };
    auto mark = [&](size_t i) {
        return monsters.empty() ? glm::vec3(std::cos(i * 0.7f), 0, std::sin(i * 0.7f)) * 100.0f
                                : monsters[i % monsters.size()]->transform()->position();
    };
    auto topUp = [&] {
        size_t ours = 0, theirs = 0;
        std::erase_if(bullets, [](const engine::Ref<BaseBullet>& b) { return !b || !b->isLaunch; });
        for (auto& b : bullets) (b->bulletData.type == BulletType::ShipBullet1 ? ours : theirs) += 1;
        const size_t half = static_cast<size_t>(state.range(0)) / 2;
        const glm::vec3 at = ship->transform()->position();
        for (; ours < half; ++ours, ++next) launch(BulletType::ShipBullet1, at, mark(next));
        for (; theirs < half; ++theirs, ++next) launch(BulletType::FireBrainBullet, mark(next), at);
    };
    for (int i = 0; i < 120; ++i) {  // everyone under way
        topUp();
        engine::World::Get().Step(1.0f / 60);
    }
    for (auto _ : state) {
        topUp();
        engine::World::Get().Step(1.0f / 60);
    }
    ShipAttack* attack = ship->GetComponent<ShipAttack>();
    state.counters["bullets"] = static_cast<double>(bullets.size());
    state.counters["locked"] = attack && attack->ColliderObj() ? 1 : 0;
    state.counters["wingmen"] = static_cast<double>(engine::World::Get().FindObjectsOfType<BaseWeapon>(false).size());
    size_t walking = 0;
    for (BaseMonster* m : monsters)
        if (auto* agent = m->GetComponent<engine::NavAgent>(); agent && agent->isOnNavMesh()) ++walking;
    state.counters["on_mesh"] = static_cast<double>(walking);
    bench::ResetWorld();
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_LevelCombatFrame)->Args({0, 100})->Args({200, 0})->Args({200, 100})->Unit(benchmark::kMicrosecond);

}  // namespace
