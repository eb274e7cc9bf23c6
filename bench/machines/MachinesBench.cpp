// A frame of 40 bound machine buildings on the shipped tables: 20
// accumulators producing with their countdown headers (collected as each
// cycle ends), 20 granaries, bunkers and rest rooms with their level-up
// headers (every machine has its level-up header). One frame step per iteration.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppData.h"
#include "game/core/TimeManager.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/CapacityMachines.h"
#include "game/station/buildings/ProductionMachines.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

void Reset() {
    World::Get().Reset();
    Statics::ResetAll();
    Storage::Close();
    Screen::Reset();
    game::ConfigManager::DestroyInstance();
}

template <class T>
T* Machine(const std::string& rowName, int index, int32_t level, game::MachineState state) {
    auto row = game::ConfigManager::Instance().GetDatabase<game::EnergyBuildingConfigDatabase>()->GetDataByKey(rowName);
    if (!row) return nullptr;
    auto own = std::make_shared<game::BuildingConfigData>(*row);
    own->prefabName.clear();
    GameObject* go = GameObject::Create(rowName);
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

void BM_FrameOfFortyMachines(benchmark::State& state) {
    Reset();
    const fs::path save = fs::temp_directory_path() / ("station-bench-machines-" + std::to_string(::getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    Application::SetFolders(STATION_INSTALL_DIR, save);
    Resources::SetInstallFolder(STATION_INSTALL_DIR);
    Clock::SetManual(WallClock::now());
    Settings::Set("offline", "true");
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetFieldOfView(25);
    cam->transform()->SetPosition({-100, 86, -57});
    cam->transform()->SetEulerAngles({45, 0, 0});
    GameObject* root = GameObject::Create("UIManager");
    auto* ui = root->AddComponent<game::UIManager>();
    GameObject* layer = GameObject::Create("HeaderDlg");
    layer->AddComponent<RectTransform>()->SetParent(ui->rootList[0].get(), false);
    layer->AddComponent<game::HeaderDlg>();
    GameObject* group = GameObject::Create("LevelUp");
    group->AddComponent<RectTransform>()->SetParent(layer->transform(), false);
    World::Get().Step(1.0f / 60);

    game::BuildGlobal::technologyLevel = 9;
    game::AppData::Instance()->outLineTime = game::TimeManager::Instance()->CurNetTime();
    std::vector<game::AccumulatorMachine*> accumulators;
    for (int i = 0; i < 40; ++i) {
        if (i % 2 == 0) {
            const std::string name = "xudianchi" + std::to_string(i % 3);
            accumulators.push_back(Machine<game::AccumulatorMachine>(name, i, i % 4, game::MachineState::Working));
        } else if ((i / 2) % 3 == 0) {
            Machine<game::GranaryMachine>(i % 4 == 1 ? "liangcang0" : "liangcang1", i, 0, game::MachineState::Free);
        } else if ((i / 2) % 3 == 1) {
            Machine<game::BunkerMachine>("kuangcang0", i, 0, game::MachineState::Free);
        } else {
            Machine<game::RestRoomMachine>(i % 4 == 1 ? "taikongcang0" : "taikongcang1", i, 0, game::MachineState::Free);
        }
    }
    for (int i = 0; i < 30; ++i) World::Get().Step(1.0f / 60);
    int headers = 0;
    for (auto* a : accumulators) headers += a && a->countDown ? 1 : 0;
    const int32_t levelUps = layer->transform()->Find("LevelUp")->childCount();
    // The technology level allows every next level, so each machine shows its level-up header.
    if (headers != 20 || levelUps != 40)
        state.SkipWithError(("countdowns up: " + std::to_string(headers) + ", level-up headers: " + std::to_string(levelUps)).c_str());
    // The collect layer is not there: a collected batch is credited at once, so keep room for it.
    game::AppData::Instance()->metalAccommodate = 1 << 30;
    for (auto _ : state) {
        World::Get().Step(1.0f / 60);
        for (auto* a : accumulators)
            if (a->GetConstructInfo()->machineState == game::MachineState::Free) a->AutoClickStateHeader();
    }
    Reset();
    fs::remove_all(save);
}
BENCHMARK(BM_FrameOfFortyMachines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
