// One frame of the ship's own fight: the shipped ship locked on among 100
// attack objects in its ranges, firing its volleys, with 200 bullets in
// flight that hit the objects through their triggers and go back to their
// pools (argument: the bullets in flight, 0 or 200).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bench/common/ResetWorld.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/exploration/BaseShipAttackObj.h"
#include "game/exploration/BulletManager.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/RiskShipManager.h"
#include "game/exploration/ShipAttack.h"
#include "game/exploration/ShipBullet1.h"
#include "game/ui/UIManager.h"

namespace {

using namespace game;

// Gives null when the asset is missing or holds no prefab. The callers use the result at once, so
// both paths must load.
engine::GameObject* Make(const char* path) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    return asset && asset->prefab ? engine::Instantiate(*asset->prefab) : nullptr;
}

void BM_ShipAttackFrame(benchmark::State& state) {
    const auto save = bench::FreshWorld("station-bench-ship-attack");
    engine::GameObject* root = engine::GameObject::Create("UIManager");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<UIManager>();
    engine::World::Get().Step(0.02f);

    LevelManager* levels = LevelManager::Instance();
    // The level index is set before the ship and the level are made, and each of those is
    // registered with its manager before its Init runs.
    levels->CurLevelIdx = LevelManager::ConvertLevelIdx("1_1");
    engine::GameObject* ship = Make("Prefabs/Level/Ship/RiskShip2");
    RiskShipManager::Instance()->CurShip = ship;
    ship->GetComponent<RiskShip>()->Init(std::make_shared<ShipProperty>());
    ship->transform()->SetPosition({0, 0, 0});
    engine::GameObject* level = Make("Prefabs/Level/Level1_1");
    levels->CurLevel = level->GetComponent<Level>();
    levels->CurLevel->Init();

    // 100 objects in a ring round the ship, 30 to 110 units out: a few in
    // the near range, most in the far one.
    std::vector<BaseShipAttackObj*> targets;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Target" + std::to_string(i));
        go->SetTag("Monster");
        // Steps of 0.7 radians spread the objects round the ring, while the radius cycles through
        // nine values. Object 10 stands at 7 radians, 40 units out; twelve objects stand at the
        // nearest radius, 30.
        const float a = static_cast<float>(i) * 0.7f;
        const float r = 30.0f + static_cast<float>(i % 9) * 10.0f;
        go->transform()->SetPosition({std::cos(a) * r, 0, std::sin(a) * r});
        go->AddComponent<engine::SphereCollider>()->SetRadius(5);
        go->AddComponent<MonsterProprety>();
        auto* obj = go->AddComponent<BaseShipAttackObj>();
        // Init comes last, when the tag, position, collider and MonsterProprety are in place.
        obj->Init();
        targets.push_back(obj);
    }
    engine::World::Get().Step(1.0f / 60);

    // Keeps `wanted` bullets in flight, each from 40 units short of a target towards it.
    const size_t wanted = static_cast<size_t>(state.range(0));
    std::vector<engine::Ref<ShipBullet1>> bullets;
    // Runs on across calls, so the targets take turns: the first filling of 200 bullets sends two
    // at each of the 100 objects.
    size_t next = 0;
    auto topUp = [&] {
        size_t flying = 0;
        for (auto& b : bullets)
            if (b && b->isLaunch) ++flying;
        // Finished bullets leave the list before new ones are taken from the manager, so a bullet
        // handed out again is not listed twice.
        bullets.erase(std::remove_if(bullets.begin(), bullets.end(), [](auto& b) { return !b || !b->isLaunch; }),
                      bullets.end());
        for (; flying < wanted; ++flying) {
            engine::GameObject* go = BulletManager::Instance()->GetBullet(BulletType::ShipBullet1);
            auto* bullet = go ? go->GetComponent<ShipBullet1>() : nullptr;
            // With no bullet to be had the filling stops for this frame, and fewer than `wanted`
            // fly.
            if (!bullet) return;
            const glm::vec3 at = targets[next++ % targets.size()]->transform()->position();
            // The offset is at right angles to the line from the ship to the target, so bullets
            // cross the ring sideways instead of coming from the ship. For a target at (30, 0, 0)
            // the start is (30, 0, -40). The ring begins at 30 units, so the vector to normalize
            // is not zero.
            const glm::vec3 from = at + glm::normalize(glm::vec3(at.z, 0, -at.x)) * 40.0f;
            BulletData data;
            data.pos = from;
            data.lookPos = at;
            data.speed = 300;
            data.continueTime = 1;
            data.damage = 20;
            bullet->Launch(data);
            bullets.emplace_back(bullet);
        }
    };
    // Half a second of untimed frames lets launches, hits and refills settle into a steady flow.
    for (int i = 0; i < 30; ++i) {
        topUp();
        engine::World::Get().Step(1.0f / 60);
    }
    ShipAttack* attack = ship->GetComponent<ShipAttack>();
    for (auto _ : state) {
        // The refill is part of the timed frame. With the argument 0 it finds an empty list and
        // launches nothing.
        topUp();
        engine::World::Get().Step(1.0f / 60);
    }
    // The queue sizes and the lock are read at the end to show that the ship really had objects in
    // its ranges and a target.
    state.counters["near"] = static_cast<double>(attack->attackRecentQueue.size());
    state.counters["far"] = static_cast<double>(attack->attackFarQueue.size());
    state.counters["locked"] = attack->ColliderObj() ? 1 : 0;
    bench::ResetWorld();
    std::filesystem::remove_all(save);
}
// The gap between the two runs is the cost of the added bullets, as the ship and the 100 objects
// are set up alike in both.
BENCHMARK(BM_ShipAttackFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
