// One frame of a running level: the ship steered by a held stick, eight
// stars turning, the HUD with its targets and star arrows, and the follow
// camera; the goal is under 0.1 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/common/ResetWorld.h"
#include "bench/common/ShippedLayer.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/exploration/CameraFollow.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/LevelWarLayer.h"
#include "game/exploration/LevelWarTips.h"
#include "game/exploration/RiskLayer.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/RiskShipManager.h"
#include "game/ui/UIManager.h"

namespace {

using namespace game;
namespace fs = std::filesystem;

// Returns null when the asset does not load or holds no prefab. The callers below use the result
// unchecked, so the ship and level prefabs must be found in the install folder.
engine::GameObject* Make(const char* path) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    return asset && asset->prefab ? engine::Instantiate(*asset->prefab) : nullptr;
}

void BM_LevelFrame(benchmark::State& state) {
    bench::ResetWorld();
    // The process id in the name keeps two runs at the same time out of each other's save.
    const fs::path save = fs::temp_directory_path() / ("station-bench-level-" + std::to_string(::getpid()));
    fs::remove_all(save);
    engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
    engine::Storage::Open(save);
    engine::Screen::SetResolution(1080, 1920);

    engine::GameObject* root = engine::GameObject::Create("UIManager");
    root->AddComponent<engine::RectTransform>();
    UIManager* ui = root->AddComponent<UIManager>();
    engine::World::Get().Step(0.02f);
    auto* stick = bench::ShippedLayer<RiskLayer>(ui, "risklayer_prefab.assetbundle/RiskLayer.prefab.json", LayerEnum::SceneLayer);
    auto* hud = bench::ShippedLayer<LevelWarLayer>(ui, "levelwarlayer_prefab.assetbundle/LevelWarLayer.prefab.json", LayerEnum::BackLayer);

    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    // A quarter turn about x, in radians as glm wants, so the camera looks along the vertical axis
    // onto the x-z plane the stars are spread over.
    camera->transform()->SetRotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));
    auto* follow = camera->AddComponent<CameraFollow>();

    LevelManager* levels = LevelManager::Instance();
    // Set before the ship is made, and handed to the HUD layer when it is shown.
    levels->CurLevelIdx = LevelManager::ConvertLevelIdx("1_4");
    engine::GameObject* ship = Make("Prefabs/Level/Ship/RiskShip2");
    RiskShipManager::Instance()->CurShip = ship;
    ship->GetComponent<RiskShip>()->Init(std::make_shared<ShipProperty>());
    ui->ShowLayer<RiskLayer>();
    ui->ShowLayer<LevelWarLayer>(levels->CurLevelIdx);

    // Level 1-4's four stars and four copies: eight.
    engine::GameObject* level = Make("Prefabs/Level/Level1_4");
    // The list is taken before any copy is made, so the loop runs over the originals alone and
    // does not copy its own copies.
    auto stars = level->GetComponentsInChildren<BaseStar>();
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::GameObject* copy = engine::Instantiate(stars[i]->gameObject(), level->transform());
        // Shifted 60 units along both x and z, about 85 in all, so no copy lies on top of its
        // original.
        copy->transform()->SetPosition(stars[i]->transform()->position() + glm::vec3(60, 0, -60));
    }
    // The copies are already children of the level when it initialises, and the level is the
    // current one before its Init and the camera's run.
    levels->CurLevel = level->GetComponent<Level>();
    levels->CurLevel->Init();
    follow->Init();

    // The stick held and swept round, so the ship turns and banks.
    Joystick* js = stick->joystick.get();
    engine::PointerEventData press;
    press.position = {540, 600};
    js->OnPointerDown(press);
    int64_t frame = 0;
    for (auto _ : state) {
        // 0.02 radians a frame makes a full circle in about 314 frames, a little over five seconds
        // of game time.
        const float a = static_cast<float>(frame++) * 0.02f;
        engine::PointerEventData drag;
        // Worked out from the press point each time, so the radius stays 150 and nothing drifts:
        // frame 0 drags to (690, 600).
        drag.position = press.position + glm::vec2(std::cos(a), std::sin(a)) * 150.0f;
        js->OnDrag(drag);
        engine::World::Get().Step(1.0f / 60);
    }
    // Read before the reset, because the HUD belongs to the world being cleared.
    state.counters["arrows"] = static_cast<double>(hud->levelWarTips->starTipList.size());
    bench::ResetWorld();
    fs::remove_all(save);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
