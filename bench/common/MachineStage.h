/*
 * Builds a small running station without loading a scene, and offers a check that it came up as
 * intended and a way to keep its production going. The constructor resets the world, sets up
 * camera and UI, places the machines through the Machine template and steps the world until they
 * settle. Callers are meant to look at Check before measuring and to call Collect between frames.
 * The objects belong to the world, so the raw pointers held here are good only until the
 * destructor resets it.
 */
#pragma once
// The stage of the station frame benchmarks: the shipped data, a camera, the
// header layer, and 40 bound machine buildings (20 accumulators producing,
// granaries, bunkers and rest rooms) on the shipped tables.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/ResetWorld.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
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
#include "game/core/AppData.h"
#include "game/core/TimeManager.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/CapacityMachines.h"
#include "game/station/buildings/ProductionMachines.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIManager.h"

namespace bench {

// Builds one machine by hand from its table row: game object, child objects, component, config,
// then the saved record. Returns null when the table has no row of that name, before anything is
// created.
template <class T>
T* Machine(const std::string& rowName, int index, int32_t level, game::MachineState state) {
    using namespace engine;
    auto row = game::ConfigManager::Instance().GetDatabase<game::EnergyBuildingConfigDatabase>()->GetDataByKey(rowName);
    if (!row) return nullptr;
    // A copy, so that clearing prefabName does not alter the row the config table holds.
    auto own = std::make_shared<game::BuildingConfigData>(*row);
    own->prefabName.clear();
    GameObject* go = GameObject::Create(rowName);
    // Rows of ten, four units apart: index 23 stands at x = -120 + 3 * 4 = -108 and z = 2 * 4 = 8.
    go->transform()->SetPosition({-120.0f + static_cast<float>(index % 10) * 4, 0, static_cast<float>(index / 10) * 4});
    GameObject* stand = GameObject::Create("StandPos");
    stand->transform()->SetParent(go->transform(), false);
    T* b = go->AddComponent<T>();
    GameObject* before = GameObject::Create("Before");
    before->transform()->SetParent(go->transform(), false);
    GameObject* after = GameObject::Create("After");
    after->transform()->SetParent(go->transform(), false);
    b->buildBefore = before;
    b->buildAfter = after;
    // The config goes in before the record, whose id is taken from the same config so that the two
    // agree.
    b->SetBuildingInfo(own);
    auto record = std::make_shared<game::ConstructInfo>();
    record->type = game::BuildType::BuildEnergy;
    record->id = own->id;
    record->level = level;
    record->isComplete = true;
    record->machineState = state;
    b->SetConstructInfo(record);
    return b;
}

struct MachineStage {
    std::filesystem::path save;
    engine::GameObject* headerLayer = nullptr;
    std::vector<game::AccumulatorMachine*> accumulators;
    std::vector<game::BaseBuilding*> machines;

    explicit MachineStage(const std::string& name) {
        using namespace engine;
        // Has to come first: it resets the world, so objects created earlier would be lost.
        save = FreshWorld(name);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->SetFieldOfView(25);
        cam->transform()->SetPosition({-100, 86, -57});
        cam->transform()->SetEulerAngles({45, 0, 0});
        GameObject* root = GameObject::Create("UIManager");
        auto* ui = root->AddComponent<game::UIManager>();
        headerLayer = GameObject::Create("HeaderDlg");
        // Reads rootList right after the component is added, so the UI manager must have its layer
        // roots by then, without a frame in between.
        headerLayer->AddComponent<RectTransform>()->SetParent(ui->rootList[0].get(), false);
        headerLayer->AddComponent<game::HeaderDlg>();
        GameObject* group = GameObject::Create("LevelUp");
        group->AddComponent<RectTransform>()->SetParent(headerLayer->transform(), false);
        // The UI gets one frame before the first machine is made.
        World::Get().Step(1.0f / 60);

        game::BuildGlobal::technologyLevel = 9;
        game::AppData::Instance()->outLineTime = game::TimeManager::Instance()->CurNetTime();
        for (int i = 0; i < 40; ++i) {
            game::BaseBuilding* b = nullptr;
            // Even indexes give the 20 accumulators. Among these i % 4 is 0 or 2, so their levels
            // alternate between 0 and 2, and the names run through the suffixes 0, 2, 1.
            if (i % 2 == 0) {
                const std::string n = "xudianchi" + std::to_string(i % 3);
                auto* a = Machine<game::AccumulatorMachine>(n, i, i % 4, game::MachineState::Working);
                accumulators.push_back(a);
                b = a;
            } else if ((i / 2) % 3 == 0) {
                // Odd indexes take turns by i / 2: 1 is a granary, 3 a bunker, 5 a rest room, 7 a
                // granary again. That makes 7 granaries, 7 bunkers and 6 rest rooms.
                b = Machine<game::GranaryMachine>(i % 4 == 1 ? "liangcang0" : "liangcang1", i, 0, game::MachineState::Free);
            } else if ((i / 2) % 3 == 1) {
                b = Machine<game::BunkerMachine>("kuangcang0", i, 0, game::MachineState::Free);
            } else {
                b = Machine<game::RestRoomMachine>(i % 4 == 1 ? "taikongcang0" : "taikongcang1", i, 0,
                                                   game::MachineState::Free);
            }
            machines.push_back(b);
        }
        // Half a second of game time for the countdowns and headers that Check counts to appear.
        for (int i = 0; i < 30; ++i) World::Get().Step(1.0f / 60);
        // The collect layer is not there: a collected batch is credited at once, so keep room for it.
        game::AppData::Instance()->metalAccommodate = 1 << 30;
    }
    // The reset closes the storage, so it precedes the removal of the folder.
    ~MachineStage() {
        ResetWorld();
        std::filesystem::remove_all(save);
    }
    // The countdowns up and the level-up headers shown.
    std::string Check() const {
        // An empty string means the stage is as expected: 20 accumulators with a countdown and one
        // LevelUp child for each of the 40 machines. Otherwise the text gives both counts. A null
        // accumulator counts as having no countdown.
        int headers = 0;
        for (auto* a : accumulators) headers += a && a->countDown ? 1 : 0;
        const int32_t levelUps = headerLayer->transform()->Find("LevelUp")->childCount();
        // The technology level allows every next level, so each machine shows its level-up header.
        if (headers == 20 && levelUps == 40) return {};
        return "countdowns up: " + std::to_string(headers) + ", level-up headers: " + std::to_string(levelUps);
    }
    // Accumulators whose cycle has ended are collected.
    void Collect() {
        // The accumulators start out Working, so Free marks one whose cycle is over. Those still
        // working are passed over.
        for (auto* a : accumulators)
            if (a->GetConstructInfo()->machineState == game::MachineState::Free) a->AutoClickStateHeader();
    }
};

}  // namespace bench
