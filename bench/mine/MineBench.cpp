// A frame of the mine area in a raid: the airship on its trip, the raider
// looting the point being mined, five small raiders (one to each free point), three
// turrets firing and 47 bullets in flight. The raider never dies and never finishes (its health
// is far above what a run takes and its loot clock is held), and the bullets
// fly off into the empty sky, so each frame does the same work. The game runs
// on the prepared technology-level-5 save with the collector and the three
// turrets built. One frame step per iteration.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/SaveFile.h"
#include "bench/common/BenchLaunch.h"
#include "bench/common/ResetWorld.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/exhibition/BatteryAttact.h"
#include "game/exhibition/BatteryAttactMgr.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/EneryAttack.h"
#include "game/exhibition/EneryBullet.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

constexpr float kFrame = 1.0f / 60;

// The prepared save with the collector (20) and the turrets (25 to 27) at level 1.
fs::path RaidSave(std::string& err) {
    engine::Json save = engine::Json::parse(std::ifstream(fs::path(STATION_SOURCE_DIR) / "tests/fixtures/saves/mine_area.json"));
    auto& list = save["records"]["ArchitectureData"]["architectureInfos"];
    for (const auto& [type, id] : {std::pair{12, 20}, {8, 25}, {8, 26}, {8, 27}})
        list.push_back({{"architectureType", type}, {"id", id}, {"districtType", 1}, {"index", 0}, {"isComplete", true},
                        {"isTimeEnd", false}, {"progressRate", 0.0}, {"pos", {0.0, 0.0}}, {"level", 1},
                        {"machineProgress", 0.0}, {"machineProgressCount", 0}, {"iSMax", false}});
    const fs::path file = fs::temp_directory_path() / ("station-bench-mine-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << save.dump();
    fs::path folder = fs::temp_directory_path() / ("station-bench-mine-save-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const bool ok = app::ImportSaveFile(file, folder, err);
    fs::remove(file);
    return ok ? folder : fs::path();
}

size_t Flying() {
    size_t n = 0;
    for (auto* b : engine::World::Get().FindObjectsOfType<EneryBullet>(false)) n += b->isLaunch ? 1 : 0;
    return n;
}

void BM_MineRaidFrame(benchmark::State& state) {
    std::string err;
    const fs::path save = RaidSave(err);
    if (save.empty()) {
        state.SkipWithError(("import: " + err).c_str());
        return;
    }
    {
        app::Game game(bench::ShippedLaunch(save));
        if (!game.Launch()) {
            state.SkipWithError("the game did not launch");
            return;
        }
        CollectionMgr* mine = CollectionMgr::Instance();
        // The airship starts mining; then a raid is armed and comes.
        for (int f = 0; f < 120 * 60 && !mine->IsRecovering(); ++f) game.Frame(kFrame);
        mine->NewGuideShowAlien();
        auto looting = [mine] {
            EneryAttack* raider = mine->alienEnery.get();
            return raider && raider->mIsCollection;
        };
        for (int f = 0; f < 120 * 60 && !looting(); ++f) game.Frame(kFrame);
        EneryAttack* raider = mine->alienEnery.get();
        if (!looting()) {
            state.SkipWithError("no raider came to loot");
            return;
        }
        raider->totalHp = raider->tempHp = 1e9f;
        for (int f = 0; f < 30 * 60 && mine->mListLittleMonster.size() < 6; ++f) {
            raider->mPro = 0;
            game.Frame(kFrame);
        }
        BatteryAttact* gun = nullptr;
        for (auto& [id, g] : BatteryAttactMgr::Instance()->mBatterDic)
            if (g) gun = g.get();
        if (!gun) {
            state.SkipWithError("no turret gun");
            return;
        }
        // Strays fanned out into the empty sky make up the 50; a second of
        // flight takes them apart, as the guns' intervals space real shots.
        const glm::vec3 from = gun->transform()->position();
        for (int i = 0; Flying() < 50 && i < 200; ++i) {
            const float a = 0.7f * static_cast<float>(i);
            gun->ShotBullet({}, from + glm::vec3(400 * std::cos(a), 1000, 400 * std::sin(a)), 0);
        }
        for (int f = 0; f < 60; ++f) {
            raider->mPro = 0;
            game.Frame(kFrame);
        }
        for (auto _ : state) {
            raider->mPro = 0;
            for (auto* b : engine::World::Get().FindObjectsOfType<EneryBullet>(false)) b->timer = 0;
            game.Frame(kFrame);
        }
        state.counters["bullets"] = static_cast<double>(Flying());
        state.counters["small_raiders"] = static_cast<double>(mine->mListLittleMonster.size());
        state.counters["turrets"] = static_cast<double>(BatteryAttactMgr::Instance()->mBatterDic.size());
    }
    bench::ResetWorld();
    fs::remove_all(save);
}

}  // namespace

// A fixed count of frames, from a fixed clock and seed: every run measures the
// same scene (about 320 s in, the mine's next round sends the raiders home).
BENCHMARK(BM_MineRaidFrame)->Iterations(6000)->Unit(benchmark::kMillisecond);
