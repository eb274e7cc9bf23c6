// One frame with ten collect flights of ten icons each in the air and every
// top-bar label written from the wallet's events; the goal is under 0.2 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace {

using namespace game;

// The RectTransform is added before transform() is read and parented; passing false keeps the
// node's local placement under the new parent.
engine::GameObject* Node(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->transform()->SetParent(parent, false);
    return go;
}

// Walks a slash-separated path down from root, making each node that is missing and reusing those
// that exist: "HeadBg/Coin/Text" and later "HeadBg/Coin/Icon" share the same HeadBg and Coin.
engine::Transform* Path(engine::Transform* root, const std::string& path) {
    engine::Transform* at = root;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        // The second argument is a length, not an end: in "HeadBg/Coin/Text" a start of 7 and a
        // slash at 11 give four characters, "Coin". The last part has no slash and runs to the
        // end.
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        engine::Transform* next = at->Find(part);
        at = next ? next : Node(at, part)->transform();
        if (slash == std::string::npos) return at;
        start = slash + 1;
    }
}

// The layer's number is the index into rootList, so the UI manager must have its roots before this
// is called.
template <class T>
T* Dlg(UIManager* ui, LayerEnum layer, const char* name) {
    engine::GameObject* go = Node(ui->rootList[static_cast<size_t>(layer)].get(), name);
    T* dlg = go->AddComponent<T>();
    dlg->layerEnum = layer;
    return dlg;
}

void BM_FlightsAndTopBarFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("station-bench-hud-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::World::Get().Reset();
    engine::Statics::ResetAll();
    engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
    engine::Storage::Open(dir);

    engine::GameObject* root = engine::GameObject::Create("UIManager");
    root->AddComponent<engine::RectTransform>();
    UIManager* ui = root->AddComponent<UIManager>();
    // The top bar and the collect dialog are built by hand with the nodes they need, all before
    // the first Step, so the tree is complete when the world first runs. The bar gets nine text
    // labels: three here and one for each of the six materials.
    auto* top = Dlg<ResTopLayer>(ui, LayerEnum::TipLayer, "ResTopLayer");
    for (const char* label : {"HeadBg/LevelText", "HeadBg/Coin/Text", "HeadBg/Diamond/Text"})
        Path(top->transform(), label)->gameObject()->AddComponent<engine::Text>();
    for (const char* group : {"Steel", "Spar", "Titanium", "Magnesium", "ConverterMaterial", "PaperChip"}) {
        Path(top->transform(), std::string("HeadBg/ResGroup/") + group + "/Text")->gameObject()->AddComponent<engine::Text>();
        Path(top->transform(), std::string("HeadBg/ResGroup/") + group + "/Icon");
    }
    Path(top->transform(), "HeadBg/Coin/Icon");
    auto* fly = Dlg<CollectDlg>(ui, LayerEnum::TopLayer, "CollectDlg");
    // The icon and the tip below are single templates under the dialog, not the icons counted
    // later.
    engine::GameObject* icon = Node(fly->transform(), "Coin");
    icon->AddComponent<engine::Image>()->SetSprite("Prefabs/UI/Sprite/coin");
    icon->AddComponent<BaseCollect>()->type = ResEnum::Coin;
    engine::GameObject* tip = Node(fly->transform(), "Tip");
    tip->AddComponent<engine::CanvasGroup>();
    Node(tip->transform(), "Text")->AddComponent<engine::Text>();
    Node(tip->transform(), "Image")->AddComponent<engine::Image>();
    fly->originTip = engine::Ref<engine::Transform>(tip->transform());
    Node(fly->transform(), "Target");

    constexpr float kFrame = 1.0f / 60.0f;
    engine::World::Get().Step(kFrame);
    ui->ShowLayer<ResTopLayer>();
    // Asked for after the layer is shown; every flight heads for this one target.
    engine::Transform* target = top->GetResFlyTarget(ResEnum::Coin);
    EventManager* events = EventManager::Instance();
    int32_t total = 0;
    // The wallet is credited when a flight starts, so its handler says nothing
    // about the icons: a new wave goes up once every icon of the last one is
    // back in the pool, which keeps one wave of ten flights in the air.
    constexpr size_t kWaveIcons = 10 * 10;
    // Stays 0 until the first wave and is 100 from then on. It stands for the icons that should be
    // in the pool when nothing is flying.
    size_t iconsMade = 0;
    auto launchWaveWhenLanded = [&] {
        // On the first call 0 < 0 is false, so a wave starts at once. After that, a pool of 97
        // against 100 means three icons are still out and nothing is launched.
        if (fly->objPools.size() < iconsMade) return;
        for (int32_t f = 0; f < 10; ++f)
            fly->ShowCollect2D(ResEnum::Coin, glm::vec3(f * 10.0f, 0, 0), 100, 10, nullptr, target);
        iconsMade = std::max(iconsMade, kWaveIcons);
    };
    // Icons and tips made once, outside the timing.
    for (int32_t frame = 0; frame < 120; ++frame) {
        launchWaveWhenLanded();
        engine::World::Get().Step(kFrame);
    }
    double iconsInAir = 0;
    for (auto _ : state) {
        launchWaveWhenLanded();
        // Both sides are unsigned, so this relies on the pool never holding more than iconsMade.
        // The sum is divided by the iterations at the end to give the average per frame.
        iconsInAir += static_cast<double>(iconsMade - fly->objPools.size());
        // Goes up each frame so that every event carries a new number, 1001 and then 1002, and no
        // label is handed the value it already shows.
        ++total;
        for (const char* key : {"UpdateCoin", "UpdateDiamond", "UpdateSteel", "UpdateSpar", "UpdateTitanium",
                                "UpdateMagnesium", "UpdateConverterMaterial", "UpdatePaperChip"})
            events->TriggerEvent(key, 1000 + total);
        events->TriggerEvent("UpdateScienceLevel");
        engine::World::Get().Step(kFrame);
    }
    state.counters["icons_in_air"] = iconsInAir / static_cast<double>(state.iterations());
    // The world goes first, then the storage is closed, and only then is its folder removed.
    engine::World::Get().Reset();
    engine::Storage::Close();
    engine::Statics::ResetAll();
    std::filesystem::remove_all(dir);
}
// In microseconds the goal of 0.2 ms reads as 200.
BENCHMARK(BM_FlightsAndTopBarFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
