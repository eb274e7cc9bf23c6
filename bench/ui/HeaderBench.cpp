// 100 world-space headers (50 click headers, 50 countdowns) placed over their
// moving anchors in one late phase, with one zoom change: one frame step per
// iteration, the camera moved a little each time.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/ui/HeaderDlg.h"

using namespace engine;

namespace {

// Builds the scene from an emptied world: a tagged camera, a canvas root with the dialog below it,
// and the dialog's LevelUp group, which is in place before InitProperty runs. The returned pointer
// belongs to the world and must not be used after the next World reset.
game::HeaderDlg* BuildStation() {
    World::Get().Reset();
    Statics::ResetAll();
    Screen::Reset();
    Clock::SetManual(WallClock::now());
    Resources::SetInstallFolder(STATION_INSTALL_DIR);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetFieldOfView(25);
    cam->transform()->SetPosition({-100, 86, -57});
    cam->transform()->SetEulerAngles({45, 0, 0});
    GameObject* root = GameObject::Create("UIRoot");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    GameObject* layer = GameObject::Create("HeaderDlg");
    layer->AddComponent<RectTransform>()->SetParent(root->transform(), false);
    auto* dlg = layer->AddComponent<game::HeaderDlg>();
    GameObject* group = GameObject::Create("LevelUp");
    group->AddComponent<RectTransform>()->SetParent(layer->transform(), false);
    dlg->InitProperty();
    dlg->isShow = true;
    for (int i = 0; i < 50; ++i) {
        GameObject* a = GameObject::Create("Anchor" + std::to_string(i));
        // Anchors stand in ten columns and five rows, 4 units apart: i = 23 gives x = -108 and z =
        // 8. The matching spaceman stands 2 units further along x and 2 higher.
        a->transform()->SetPosition({-120.0f + static_cast<float>(i % 10) * 4, 0, static_cast<float>(i / 10) * 4});
        GameObject* b = GameObject::Create("Spaceman" + std::to_string(i));
        b->transform()->SetPosition({-118.0f + static_cast<float>(i % 10) * 4, 2, static_cast<float>(i / 10) * 4});
        // Every fifth anchor gets a LevelUp header, which makes 10 of them, and the other 40 get
        // CompleteBtn.
        dlg->ShowClickStateHeader(i % 5 == 0 ? game::HeaderState::LevelUp : game::HeaderState::CompleteBtn,
                                  a->transform(), nullptr);
        dlg->ShowRoleStateHeader(game::HeaderState::CountDown, b->transform(), 100000, nullptr);
    }
    // One step before returning keeps the first frame's work out of the measurement.
    World::Get().Step(1.0f / 60);
    return dlg;
}

void BM_HeadersPlacedInOneLatePhase(benchmark::State& state) {
    game::HeaderDlg* dlg = BuildStation();
    // Counts the headers under both parents. The 1 taken off is the LevelUp group, itself a child
    // of the dialog, so the sum holds however the headers are split between the two.
    const int32_t shown = dlg->transform()->childCount() - 1 + dlg->levelUp->childCount();
    // No return is needed here: after SkipWithError the loop below runs no iterations and control
    // goes on to the clean-up.
    if (shown != 100) state.SkipWithError(("headers shown: " + std::to_string(shown)).c_str());
    Transform* cam = Camera::main()->transform();
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        // The camera swings between x = -101 and -99 and the zoom between 0.1 and 0.3, both
        // following the same sine. Both change before the step, so that step has a new view and a
        // new zoom to deal with.
        cam->SetPosition({-100 + std::sin(t), 86, -57});
        game::EventManager::Instance()->TriggerEvent("EventZoomChange", 0.2f + 0.1f * std::sin(t));
        World::Get().Step(1.0f / 60);
    }
    World::Get().Reset();
    Statics::ResetAll();
}
BENCHMARK(BM_HeadersPlacedInOneLatePhase)->Unit(benchmark::kMicrosecond);

}  // namespace
