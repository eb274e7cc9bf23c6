// The level map showing a chapter of 28 buttons, every level won, with the
// top bar taking the map's stars; the goal is under 1 ms a showing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/common/ResetWorld.h"
#include "bench/common/ShippedLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/AppData.h"
#include "game/core/UserData.h"
#include "game/exploration/LevelDlgs.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/LevelMap.h"
#include "game/ui/UIManager.h"

namespace {

using namespace game;
namespace fs = std::filesystem;

// The first chapter's 28 rows of the level table, each won with all three
// targets met, as buttons made from the map's first one; every level gets a
// template with three targets (the shipped ones keep theirs).
void FillChapter(LevelMap* map) {
    engine::Transform* chapter = map->transform()->Find("Scroll View/Viewport/Content/Chapter1");
    // The first button stays as the model and the others are destroyed from the last one back.
    // DestroyImmediate matters here, as the loop ends only once childCount has dropped to 1.
    engine::GameObject* model = chapter->GetChild(0)->gameObject();
    while (chapter->childCount() > 1) engine::Object::DestroyImmediate(chapter->GetChild(chapter->childCount() - 1)->gameObject());
    auto table = ConfigManager::Instance().GetDatabase<LevelConfigDatabase>();
    LevelManager* levels = LevelManager::Instance();
    // One result serves all rows. It is set against the stub template's targets further down:
    // scanTime 30 against 60, remainHp 0.9 against 0.5, exploreTime 60 against 180.
    LevelTarget won;
    won.scanTime = 30;
    won.remainHp = 0.9f;
    won.exploreTime = 60;
    won.collectCount = 5;
    won.monsterCount = 5;
    // The latest level with branchIdx 0, given to the next button as its lastLevelIdx. A branch
    // does not move it on: for rows with branchIdx 0, 1, 0 the second and the third both get the
    // first. The first button gets a default LevelIdx.
    LevelIdx last;
    bool first = true;
    for (const auto& row : table->GetAllDataList()) {
        const LevelIdx idx = LevelManager::ConvertLevelIdx(row->levelIdx);
        if (idx.bigIdx != 1) continue;
        // The first row takes over the model itself, so the chapter ends with one button per row
        // and no spare.
        engine::GameObject* go = first ? model : engine::Instantiate(model, chapter);
        first = false;
        go->SetName("Bt" + row->levelIdx);
        auto* bt = go->GetComponent<LevelMapBt>();
        // Clones are made from a model that has already been through Init for the first row, so
        // the index fields are set anew and configData is cleared before each button's own Init.
        bt->levelIdx = idx;
        bt->lastLevelIdx = last;
        bt->configData = nullptr;
        bt->Init();
        if (idx.branchIdx == 0) last = idx;
        // Appended without a look for an earlier entry, so the chapter is to be filled once per
        // world.
        AppData::Instance()->levelResultDict.push_back({idx, won});
        const std::string text = idx.ToString();
        if (!levels->GetLevelPrefab(idx))
            levels->levelPrefabDict[text] = engine::Prefab::Parse(
                R"({"root": {"name": "Level)" + text + R"(", "components": [{"class": "LevelData", "fields": )"
                R"({"levelTarget": {"scanTime": 60, "remainHp": 0.5, "exploreTime": 180}}}]}})",
                "Level" + text);
    }
}

void BM_LevelMapShow(benchmark::State& state) {
    const fs::path save = bench::FreshWorld("station-bench-levelmap");
    engine::Storage::Open(save);
    engine::GameObject* root = engine::GameObject::Create("UIManager");
    root->AddComponent<engine::RectTransform>();
    UIManager* ui = root->AddComponent<UIManager>();
    engine::World::Get().Step(0.02f);
    UserData::Instance()->technologyLevel = 9;
    UserData::Instance()->isChangeRiskGuide = true;
    auto* map = bench::ShippedLayer<LevelMap>(ui, "levelmap_prefab.assetbundle/LevelMap.prefab.json", LayerEnum::NormalLayer);
    auto* top = bench::ShippedLayer<LevelTopLayer>(ui, "leveltoplayer_prefab.assetbundle/LevelTopLayer.prefab.json",
                                            LayerEnum::TipLayer);
    FillChapter(map);
    // Run after FillChapter, which has just replaced the map's buttons.
    map->InitMapBts();
    ui->ShowLayer<LevelTopLayer>();
    ui->ShowLayer<LevelMap>();
    engine::World::Get().Step(1.0f / 60);
    // Both layers are already up, so each iteration is a repeated showing. OnShow is called
    // directly, which keeps ShowLayer's own work out of the time.
    for (auto _ : state) map->OnShow({});
    // Read after the loop to show that the timed call had a full chapter to work on.
    state.counters["buttons"] = static_cast<double>(map->curMapBtArr.size());
    state.counters["stars"] = static_cast<double>(map->GetCurStarNum());
    benchmark::DoNotOptimize(top);
    // The world goes before the folder that its storage was opened on.
    bench::ResetWorld();
    fs::remove_all(save);
}
BENCHMARK(BM_LevelMapShow)->Unit(benchmark::kMicrosecond);

}  // namespace
