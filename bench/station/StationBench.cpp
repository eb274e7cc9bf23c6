// Binding every building of the shipped station to a mid-game save's
// records, until every bound machine has its models: the build manager
// is made again from the station scene's data on a running game.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "bench/common/BenchLaunch.h"
#include "app/SaveFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BuildManager.h"

namespace {

namespace fs = std::filesystem;

// Scene references name whole paths; inside a template they start below its root.
void RootRefs(engine::Json& j) {
    if (j.is_object()) {
        auto it = j.find("ref");
        // A reference loses its root name when it starts with the 13 characters "BuildManager/":
        // "BuildManager/A/B" becomes "A/B". rfind with position 0 matches at the start and nowhere
        // else, so a path holding the name further in, or the bare root name without a slash,
        // stays as it is.
        if (it != j.end() && it->is_string() && it->get<std::string>().rfind("BuildManager/", 0) == 0)
            *it = it->get<std::string>().substr(13);
        // Objects nest, so the walk goes on below a node that had a "ref" of its own; strings and
        // numbers end it.
        for (auto& [k, v] : j.items()) RootRefs(v);
    } else if (j.is_array()) {
        for (auto& v : j) RootRefs(v);
    }
}

// Polled before each frame of the timed loop. Buildings that get no model in this save must be
// passed over, or the loop would run to its limit: those without a row, without a prefab name,
// with an id of 1000 or more, or with no construct record. An empty list counts as bound.
bool AllBound(game::BuildManager* bm) {
    for (game::BaseBuilding* b : bm->GetAllBaseBuild()) {
        const auto& row = b->buildingInfo;
        if (!row || row->prefabName.empty() || row->id >= 1000) continue;
        if (!game::BuildData::Instance()->GetConstructInfoByTypeAndId(static_cast<game::BuildType>(row->type), row->id))
            continue;
        // Both models must be there; one of the two still means waiting.
        if (!b->buildBefore || !b->buildAfter) return false;
    }
    return true;
}

void BM_BindMidGameStation(benchmark::State& state) {
    const fs::path save = fs::temp_directory_path() / ("station-bench-build-" + std::to_string(::getpid()));
    fs::remove_all(save);
    const fs::path fixture = fs::path(STATION_SOURCE_DIR) / "tests/fixtures/saves/midgame.json";
    std::string err;
    if (!app::ImportSaveFile(fixture, save, err)) {
        state.SkipWithError(("import: " + err).c_str());
        return;
    }
    app::Game game(bench::ShippedLaunch(save));
    if (!game.Launch()) {
        state.SkipWithError("the game did not launch");
        return;
    }
    // At most 1200 frames, 20 seconds of game time, for the manager to report itself ready; then
    // one more second to settle.
    for (int f = 0; f < 20 * 60 && !game::BuildManager::isInit; ++f) game.Frame(1.0f / 60);
    for (int f = 0; f < 60; ++f) game.Frame(1.0f / 60);
    engine::GameObject* placed = engine::GameObject::Find("BuildManager");
    if (!placed) {
        state.SkipWithError("the station has no build manager");
        return;
    }
    // The build manager's node of the station scene, as a template.
    engine::Json scene = engine::Json::parse(std::ifstream(fs::path(STATION_INSTALL_DIR) / "Scenes/Game.json"));
    engine::Json node;
    for (const auto& obj : scene["objects"])
        if (obj.value("name", "") == "BuildManager") node = obj;
    RootRefs(node);
    engine::Prefab prefab(node, "Game.json");
    // The snapshot is taken while the launched game still holds the imported records. It must come
    // before the placed manager is destroyed and before the first timed bind.
    const engine::Json records = engine::WriteFields(*game::BuildData::Instance());
    engine::Object::DestroyImmediate(placed);
    game.Frame(1.0f / 60);

    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The list is emptied and refilled from the snapshot, so what one bind changed in these
        // records does not reach the next.
        game::BuildData::Instance()->constructInfos.clear();
        engine::ReadFields(records, *game::BuildData::Instance());
        state.ResumeTiming();
        engine::GameObject* go = engine::Instantiate(prefab);
        auto* bm = go ? go->GetComponent<game::BuildManager>() : nullptr;
        if (!bm) {
            state.SkipWithError("the build manager could not be made");
            break;
        }
        frames = 0;
        // The test comes before the frame, so a bind finished by Instantiate alone would give 0
        // frames. A count of 600, ten seconds of game time, is reported as a failure.
        while (!AllBound(bm) && frames < 600) {
            game.Frame(1.0f / 60);
            ++frames;
        }
        state.PauseTiming();
        if (frames >= 600) {
            state.SkipWithError("the buildings were not bound");
            break;
        }
        // The manager goes away off the clock, with a frame after it, so the next iteration starts
        // without the old one.
        engine::Object::DestroyImmediate(go);
        game.Frame(1.0f / 60);
        engine::Log::ClearLines();
        state.ResumeTiming();
    }
    // The count of the last iteration, not a mean.
    state.counters["frames"] = frames;
    game.Quit();
    fs::remove_all(save);
}
BENCHMARK(BM_BindMidGameStation)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
