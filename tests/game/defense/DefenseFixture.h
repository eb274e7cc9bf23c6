/*
 * Sets up a scene in which buildings, pirates and spacemen can fight frame by frame. SetUp copies
 * the data into the test's install directory before the resources start, then creates the camera,
 * the header layer and the build manager. The helpers that add units fill a data record, bind it
 * to a new object and enter it in the lists the game works from. A test holds the same record as
 * the object, so changing a value through Info takes effect on the next frames.
 */
#pragma once
// The station's defense over the shipped data: turret and accumulator
// buildings built in code (no models: empty stand-ins), a build manager that
// lists them, pirates from the shipped template, and the war dialogs from
// the shipped bundles.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigManager.h"
#include "game/hangar/Electric.h"
#include "game/hangar/Enemy.h"
#include "game/hangar/EnemyManager.h"
#include "game/hangar/Turret.h"
#include "game/hangar/TurretMachine.h"
#include "game/station/BuildData.h"
#include "game/station/RoleData.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/BuildGroups.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/ProductionMachines.h"
#include "game/ui/HeaderDlg.h"
#include "tests/game/ui/HudFixture.h"

namespace defense_test {

namespace fs = std::filesystem;

class DefenseFixture : public ui_test::HudFixture {
protected:
    game::UIManager* ui = nullptr;
    game::HeaderDlg* headers = nullptr;
    game::BuildEnergyGroup* group = nullptr;
    // Serves as the row id and, in AddTurret and AddAccumulator, as the end of the object's name,
    // so no two of these buildings in a test share either.
    int32_t nextId = 100;

    void SetUp() override {
        HudFixture::SetUp();
        const fs::path shipped(STATION_INSTALL_DIR);
        // This copy throws if a file is already in the target. The bundles below are copied with
        // overwriting, so there a file that exists is replaced.
        fs::copy(shipped / "Resources", install / "Resources", fs::copy_options::recursive);
        fs::copy(shipped / "AssetBundles", install / "AssetBundles",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Must follow the copies, since the resources read from the install directory.
        StartRes();
        // These values are static and outlive a test. They are reset here and again in TearDown,
        // so that a technology level set by one test cannot reach the next.
        game::BuildGlobal::Reset();
        // A fixed seed gives each run of a test the same random draws.
        engine::Random::InitState(7);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        cam->transform()->SetPosition({0, 40, -60});
        ui = UiRoot();
        headers = Place<game::HeaderDlg>(ui, game::LayerEnum::SceneLayer, "HeaderDlg");
        Node(headers->transform(), "LevelUp");
        engine::GameObject* bm = engine::GameObject::Create("BuildManager");
        auto* manager = bm->AddComponent<game::BuildManager>();
        engine::GameObject* energy = engine::GameObject::Create("Energy");
        energy->transform()->SetParent(bm->transform(), false);
        group = energy->AddComponent<game::BuildEnergyGroup>();
        // Gives the manager the group whose list Defense extends; a building outside that list
        // would not be found through the manager.
        manager->energyGroup = engine::Ref<game::BuildEnergyGroup>(group);
        Frame();
    }
    void TearDown() override {
        game::BuildGlobal::Reset();
        HudFixture::TearDown();
    }

    // Returns a private copy of a configuration row. The database hands out shared rows, and the
    // id and prefab name changed here would otherwise stay changed for later lookups. The empty
    // prefab name keeps a model from being loaded.
    static std::shared_ptr<game::BuildingConfigData> EnergyRow(const std::string& name) {
        auto row = game::ConfigManager::Instance().GetDatabase<game::EnergyBuildingConfigDatabase>()->GetDataByKey(name);
        EXPECT_TRUE(row) << name;
        auto copy = std::make_shared<game::BuildingConfigData>(*row);
        copy->prefabName.clear();
        return copy;
    }

    // A building of a row at a level, named `name` and placed at `pos`, with
    // its war part, listed by the build manager.
    template <class Machine, class Unit>
    Machine* Defense(const std::string& rowName, const std::string& name, int32_t level, const glm::vec3& pos) {
        auto row = EnergyRow(rowName);
        row->id = nextId++;
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        // The marker nodes exist before the components are added. StandPos is where a worker
        // stands, and ShootPos lies 2 above the origin, so a turret at height 10 fires from height
        // 12.
        Node(go->transform(), "StandPos");
        Node(go->transform(), "ShootPos")->transform()->SetLocalPosition({0, 2, 0});
        Node(go->transform(), "BeShootPos")->transform()->SetLocalPosition({0, 1, 0});
        auto* b = go->AddComponent<Machine>();
        go->AddComponent<Unit>();
        // With no model loaded, the objects for the unbuilt and the built look are supplied by
        // hand.
        b->buildBefore = engine::Ref<engine::GameObject>(Node(go->transform(), "Before"));
        b->buildAfter = engine::Ref<engine::GameObject>(Node(go->transform(), "After"));
        b->SetBuildingInfo(row);
        // This is the building's saved state. Level -1 means not built yet, and isComplete follows
        // from it. The record enters BuildData before it is bound to the building.
        auto record = std::make_shared<game::ConstructInfo>();
        record->type = static_cast<game::BuildType>(row->type);
        record->id = row->id;
        record->level = level;
        record->isComplete = level >= 0;
        record->machineState = game::MachineState::Free;
        game::BuildData::Instance()->constructInfos.push_back(record);
        b->SetConstructInfo(record);
        group->buildings.emplace_back(b);
        // Gives the new components two frames to start before the test uses them.
        Frames(2);
        return b;
    }
    // Returns the war part; the machine sits on the same object. The name is made before Defense
    // raises nextId, so name and id carry the same number: the first turret of a test is paota100
    // with id 100.
    game::Turret* AddTurret(int32_t level, const glm::vec3& pos = {0, 10, 0}) {
        auto* m = Defense<game::TurretMachine, game::Turret>("paota0", "paota" + std::to_string(nextId), level, pos);
        return m->GetComponent<game::Turret>();
    }
    // The default place is 20 units from the default turret, so the two do not stand in each
    // other.
    game::Electric* AddAccumulator(int32_t level, const glm::vec3& pos = {0, 10, 20}) {
        auto* m = Defense<game::AccumulatorMachine, game::Electric>("xudianchi0", "xudianchi" + std::to_string(nextId),
                                                                    level, pos);
        return m->GetComponent<game::Electric>();
    }

    // A pirate from the shipped template at `pos`, in the wave's list.
    game::Enemy* AddPirate(const glm::vec3& pos, float blood = 100, float atk = 10) {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>("Prefabs/Scene/Role/Pirate");
        EXPECT_TRUE(prefab && prefab->prefab);
        engine::GameObject* go = engine::Instantiate(*prefab->prefab);
        auto* enemy = go->GetComponent<game::Enemy>();
        auto info = std::make_shared<game::EnemyInfo>();
        // Health starts full. A test that needs a wounded pirate lowers blood afterwards through
        // Info.
        info->blood = info->totalBlood = blood;
        info->atk = atk;
        info->moveSpeed = 3.5f;
        info->atkDistance = 3;
        info->atkInterval = 1.2f;
        // The spawn point is also the place it flies back to, so a pirate added here is already
        // home unless the test moves one of the two.
        info->spawnPos = info->worldPos = pos;
        game::RoleData::Instance()->enemyInfoList.push_back(info);
        enemy->Init(info);
        // Only pirates in this list can be found and aimed at, and new ones go to its end, an
        // order the turret's choice of target depends on.
        game::EnemyManager::Instance()->enemyList.emplace_back(enemy);
        return enemy;
    }

    // A spaceman from the shipped template, idle at `pos`.
    game::SpaceMan* AddSpaceman(int32_t id, const glm::vec3& pos) {
        // Template numbers start at 1 and ids at 0, so id 0 loads Role_1.
        auto prefab = engine::Resources::Load<engine::PrefabAsset>("Prefabs/Scene/Role/Role_" + std::to_string(id + 1));
        EXPECT_TRUE(prefab && prefab->prefab);
        engine::GameObject* go = engine::Instantiate(*prefab->prefab);
        auto* man = go->GetComponent<game::SpaceMan>();
        auto info = std::make_shared<game::SpacemanInfo>();
        info->id = id;
        info->worldPos = pos;
        // The values are set before Init, which binds the record to the spaceman. With 30 attack,
        // a distance of 4 and a speed of 6, tests can work out hits and flight times.
        info->stamina = info->totalStamina = 10;
        info->blood = 100;
        info->totalBlood = 100;
        info->atk = 30;
        info->moveSpeed = 6;
        info->atkDistance = 4;
        info->atkInterval = 1;
        info->isUnlock = info->isCanUse = true;
        game::RoleData::Instance()->spacemanInfoList.push_back(info);
        man->Init(info);
        game::RoleManager::Instance()->spacemanList.emplace_back(man);
        // One frame brings the state machine into its idle state.
        Frame();
        return man;
    }

    // Clicks a header through its button's own event, so the game's handler runs as for a real
    // press. ASSERT_NE leaves the function on null and therefore needs a void return type. The
    // using declaration below keeps the base class's overloads visible, which this one would hide.
    static void Press(game::BaseHeaderBtn* header) {
        ASSERT_NE(header, nullptr);
        header->GetComponent<engine::Button>()->onClick().Invoke();
    }
    using HudFixture::Press;
    // Searches all lines the log holds for a part of the text, so a line written earlier in the
    // test counts as well.
    static bool Logged(const std::string& text) {
        for (const auto& l : engine::Log::Lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace defense_test
