// An assault frame: 12 pirates shooting at 3 level-2 turrets and 2
// accumulators, 6 spacemen in battle shooting back, 60 projectiles in flight
// and 30 damage numbers rising over the war overlay. Nothing dies (every
// health is far above what a run takes), so each frame does the same work.
// One frame step per iteration.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/ResetWorld.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/core/res/ResManager.h"
#include "game/hangar/BattleState.h"
#include "game/hangar/BloodText.h"
#include "game/hangar/Electric.h"
#include "game/hangar/Enemy.h"
#include "game/hangar/EnemyManager.h"
#include "game/hangar/Turret.h"
#include "game/hangar/TurretMachine.h"
#include "game/hangar/WarBullets.h"
#include "game/hangar/WarDlg.h"
#include "game/station/BuildData.h"
#include "game/station/RoleData.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"
#include "game/station/buildings/BuildGroups.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/ProductionMachines.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIManager.h"

namespace {

using namespace game;
// Where a health field is a float, values near 1e9 lie 64 apart, so taking 1 off rounds back to
// the same number. The value also fits a 32-bit integer.
constexpr float kHuge = 1e9f;

// The step is a fixed 1/60 s of game time however long the frame really takes, so 120 frames are 2
// s.
void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::World::Get().Step(1.0f / 60);
}

// Builds a finished level-2 building by hand: an object with the marker children, then the machine
// and the unit on the same object, then the config copy, then the construction record. The
// returned unit belongs to its object, so the pointer is good only until the world is reset.
template <class Machine, class Unit>
Unit* Defense(BuildEnergyGroup* group, const std::string& rowName, int32_t id, const glm::vec3& pos) {
    // rowName has to name an existing row, as the result is dereferenced on the next line.
    auto row = ConfigManager::Instance().GetDatabase<EnergyBuildingConfigDatabase>()->GetDataByKey(rowName);
    // A copy, so that the emptied prefab name and the new id do not change the row in the config
    // table.
    auto own = std::make_shared<BuildingConfigData>(*row);
    own->prefabName.clear();
    own->id = id;
    engine::GameObject* go = engine::GameObject::Create(rowName + std::to_string(id));
    go->transform()->SetPosition(pos);
    // The children have to exist before the Find calls below, which look up "Before" and "After"
    // by these names and use the result at once.
    for (const char* child : {"StandPos", "ShootPos", "BeShootPos", "Before", "After"}) {
        engine::GameObject* c = engine::GameObject::Create(child);
        c->transform()->SetParent(go->transform(), false);
        c->transform()->SetLocalPosition({0, 2, 0});
    }
    auto* b = go->AddComponent<Machine>();
    auto* unit = go->AddComponent<Unit>();
    b->buildBefore = go->transform()->Find("Before")->gameObject();
    b->buildAfter = go->transform()->Find("After")->gameObject();
    b->SetBuildingInfo(own);
    auto record = std::make_shared<ConstructInfo>();
    record->type = BuildType::BuildEnergy;
    record->id = id;
    record->level = 2;
    record->isComplete = true;
    record->machineState = MachineState::Free;
    // BuildData and the machine hold the same record, so a change by either is seen by both.
    BuildData::Instance()->constructInfos.push_back(record);
    b->SetConstructInfo(record);
    group->buildings.emplace_back(b);
    return unit;
}

// Null stands for both a failed load and an asset without a prefab inside, so callers need to test
// just one pointer.
std::shared_ptr<engine::PrefabAsset> Template(const std::string& path) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
    return prefab && prefab->prefab ? prefab : nullptr;
}

// The constructor sets up the whole scene and the destructor takes it down. The raw pointers
// belong to objects of the world and are not deleted here. A problem does not stop the set-up: it
// goes into error, where a later one replaces an earlier one, and the benchmark has to look at it.
struct Stage {
    std::filesystem::path save;
    std::vector<Enemy*> pirates;
    std::vector<SpaceMan*> spacemen;
    std::vector<Turret*> turrets;
    engine::Ref<engine::GameObject> far;
    std::string error;

    Stage() {
        using namespace engine;
        save = bench::FreshWorld("station-bench-defense");
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->SetFieldOfView(25);
        cam->transform()->SetPosition({0, 80, -80});
        cam->transform()->SetEulerAngles({45, 0, 0});
        GameObject* root = GameObject::Create("UIManager");
        auto* ui = root->AddComponent<UIManager>();
        GameObject* headers = GameObject::Create("HeaderDlg");
        // rootList[0] is read right after the UI manager was added, so the manager must have its
        // roots by then.
        headers->AddComponent<RectTransform>()->SetParent(ui->rootList[0].get(), false);
        headers->AddComponent<HeaderDlg>();
        GameObject* levelUp = GameObject::Create("LevelUp");
        levelUp->AddComponent<RectTransform>()->SetParent(headers->transform(), false);
        auto* rm = ResManager::Instance();
        rm->StartCoroutine(rm->Initialize());
        // Runs frames until the loading coroutine reports success or failure, for at most 300
        // frames, which is 5 s of game time.
        for (int i = 0; i < 300 && !rm->isInitialize && !rm->isInitializeFailed; ++i) Step();
        ui->ShowLayer<WarDlg>();
        for (int i = 0; i < 300 && !ui->GetLayer<WarDlg>(); ++i) Step();
        if (!ui->GetLayer<WarDlg>()) error = "no war overlay";

        GameObject* bm = GameObject::Create("BuildManager");
        auto* manager = bm->AddComponent<BuildManager>();
        GameObject* energy = GameObject::Create("Energy");
        energy->transform()->SetParent(bm->transform(), false);
        auto* group = energy->AddComponent<BuildEnergyGroup>();
        manager->energyGroup = Ref<BuildEnergyGroup>(group);
        // Turrets at x = -12, 0 and 12 with ids 100 to 102. The accumulators get ids from 200, so
        // the two kinds cannot clash.
        for (int i = 0; i < 3; ++i)
            turrets.push_back(Defense<TurretMachine, Turret>(group, "paota0", 100 + i, {static_cast<float>(i) * 12 - 12, 10, 0}));
        std::vector<Electric*> accumulators;
        for (int i = 0; i < 2; ++i)
            accumulators.push_back(
                Defense<AccumulatorMachine, Electric>(group, "xudianchi0", 200 + i, {static_cast<float>(i) * 12 - 6, 10, -8}));
        // Two frames for the new buildings to start up before their Info() is used.
        Step(2);
        // Health and its maximum are raised together, so the building still counts as full.
        for (Turret* t : turrets) t->Info()->blood = t->Info()->totalBlood = kHuge;
        for (Electric* e : accumulators) e->Info()->blood = e->Info()->totalBlood = kHuge;
        EnemyManager::Instance()->isInAssaultEvent = true;

        // Pirates in a ring 10 units out, in range of the turrets and of their targets.
        auto pirate = Template("Prefabs/Scene/Role/Pirate");
        auto bullet = Template("Prefabs/Scene/War/EnemyBullet");
        if (!pirate || !bullet) error = "no pirate templates";
        for (int i = 0; i < 12 && pirate; ++i) {
            GameObject* go = Instantiate(*pirate->prefab);
            auto* enemy = go->GetComponent<Enemy>();
            auto info = std::make_shared<EnemyInfo>();
            // 0.52 rad is just under 30 degrees, so twelve steps make a nearly even ring: i = 3
            // gives 1.56 rad, about x = 0.1 and z = 10.
            const float a = static_cast<float>(i) * 0.52f;
            info->spawnPos = info->worldPos = glm::vec3(std::cos(a) * 10, 10, std::sin(a) * 10);
            info->blood = info->totalBlood = kHuge;
            info->atk = 1;
            // Tiny beside the spacemen's 6, so the ring hardly changes shape during the run.
            info->moveSpeed = 0.01f;
            // Covers every target from the starting ring: a pirate 10 out on one side and a turret
            // 12 out on the other are at most 22 apart.
            info->atkDistance = 30;
            info->atkInterval = 1.2f;
            // The list and the pirate are given the same info object.
            RoleData::Instance()->enemyInfoList.push_back(info);
            enemy->Init(info);
            enemy->bulletTemplate = bullet;
            EnemyManager::Instance()->enemyList.emplace_back(enemy);
            pirates.push_back(enemy);
        }
        // Six spacemen sent after the pirates by a press.
        for (int i = 0; i < 6; ++i) {
            // Prefab names count from 1 and ids from 0, so i = 0 loads Role_1. A missing prefab
            // skips that man, which the battle count below then reports.
            auto prefab = Template("Prefabs/Scene/Role/Role_" + std::to_string(i + 1));
            if (!prefab) continue;
            GameObject* go = Instantiate(*prefab->prefab);
            auto* man = go->GetComponent<SpaceMan>();
            auto info = std::make_shared<SpacemanInfo>();
            info->id = i;
            info->worldPos = glm::vec3(static_cast<float>(i) * 3 - 8, 10, 4);
            info->stamina = info->totalStamina = 10;
            info->blood = kHuge;
            // 1,073,741,824, a little above kHuge, so health starts below its maximum.
            info->totalBlood = 1 << 30;
            info->atk = 1;
            info->moveSpeed = 6;
            info->atkDistance = 30;
            info->atkInterval = 1;
            info->isUnlock = info->isCanUse = true;
            RoleData::Instance()->spacemanInfoList.push_back(info);
            man->Init(info);
            RoleManager::Instance()->spacemanList.emplace_back(man);
            spacemen.push_back(man);
        }
        Step(2);
        // One event naming one pirate has to send all six men; the check after the 2 s of frames
        // below makes sure that it did.
        if (!pirates.empty()) EventManager::Instance()->TriggerEvent("AssignEnemy", pirates.front());
        Step(120);
        int inBattle = 0;
        // The cast gives null for a man in another state, so only those in BattleState right now
        // are counted.
        for (SpaceMan* m : spacemen)
            inBattle += dynamic_cast<BattleState*>(m->FsmSystem()->NowState()) != nullptr ? 1 : 0;
        if (inBattle != 6) error = "spacemen in battle: " + std::to_string(inBattle);
        // Sixty long shots from far away (2000 s of flight), in flight through the whole run.
        far = GameObject::Create("FarAway");
        // 100,000 units in 2000 s is 50 units a second. The 90 warm-up and 20,000 measured frames
        // last about 335 s, in which a shot covers under 17,000 units, so none arrives.
        far->transform()->SetPosition({0, 10, 100000});
        for (int i = 0; i < 60 && bullet; ++i) {
            GameObject* shot = Instantiate(*bullet->prefab);
            // The remainder shares the shots out evenly, twenty to each turret.
            shot->GetComponent<Bullet>()->Launch(far->transform(), turrets[static_cast<size_t>(i) % 3]->transform());
        }
    }
    // The objects go first, while the singletons and the config they may use still exist. The
    // store is closed before its folder is deleted.
    ~Stage() {
        engine::World::Get().Reset();
        engine::Statics::ResetAll();
        engine::Storage::Close();
        ConfigManager::DestroyInstance();
        std::filesystem::remove_all(save);
    }
    // The hits show about twenty numbers at a time; one more every eighth
    // frame brings them to about thirty over their 1.5 s.
    void Numbers(int64_t frame) {
        // Frames 0, 8 and 16 go to turrets 0, 1 and 2, and frame 24 starts again at 0. Over 90
        // frames this adds about eleven numbers.
        if (frame % 8 == 0) RoleManager::Instance()->ShowBloodText(-7, turrets[static_cast<size_t>(frame / 8) % 3]->transform());
    }
};

void BM_AssaultFrame(benchmark::State& state) {
    Stage stage;
    // This makes the timed loop run zero times but does not leave the function, so the warm-up and
    // the counters below still run.
    if (!stage.error.empty()) state.SkipWithError(stage.error.c_str());
    // Ninety frames are the 1.5 s a number lasts, so by the first timed frame old numbers run out
    // as new ones appear.
    for (int64_t f = 0; f < 90; ++f) {
        stage.Numbers(f);
        Step();
    }
    int64_t frame = 0;
    for (auto _ : state) {
        stage.Numbers(frame++);
        Step();
    }
    // Both counters are a snapshot after the last frame, not an average; they show whether the
    // scene still held the intended load.
    state.counters["numbers"] = static_cast<double>(engine::World::Get().FindObjectsOfType<BloodText>(false).size());
    state.counters["shots"] = static_cast<double>(engine::World::Get().FindObjectsOfType<Bullet>(false).size() +
                                                  engine::World::Get().FindObjectsOfType<TurretBullet2>(false).size());
}
// A fixed count of frames from a fixed clock and seed: every run measures the
// same shots and numbers.
BENCHMARK(BM_AssaultFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
