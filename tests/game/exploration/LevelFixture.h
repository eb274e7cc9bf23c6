#pragma once
// A level run over the shipped tables and station templates: level templates,
// the wormhole and the scenes "Level", a navigation scene and "Game" are
// written by each test; the level dialogs are placed under the UI root.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/core/AppData.h"
#include "game/core/TimeManager.h"
#include "game/core/UserData.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelDlgs.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/CameraFollow.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/RiskShipManager.h"
#include "game/operations/BaseSdk.h"
#include "game/operations/SDKControl.h"
#include "game/ui/NoticeDlg.h"
#include "tests/game/architecture/ArchitectureFixture.h"
#include "tests/game/ui/HudFixture.h"

namespace exploration_test {

using namespace game;
namespace fs = std::filesystem;

class LevelFixture : public ui_test::HudFixture {
protected:
    UIManager* ui = nullptr;
    LevelResult* result = nullptr;
    LevelWarLayer* hud = nullptr;
    RiskLayer* stick = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        architecture_test::CopyArchitectureResources(install);
        std::vector<std::pair<std::string, std::string>> shipped;
        for (const std::string& name : ShippedDialogs()) shipped.emplace_back(name, Shipped(name));
        Bundles({{"NoticeDlg", 3}}, shipped);
        StartRes();
        ui = UiRoot();
        result = Place<LevelResult>(ui, LayerEnum::NormalLayer, "LevelResult");
        hud = Place<LevelWarLayer>(ui, LayerEnum::BackLayer, "LevelWarLayer");
        stick = Place<RiskLayer>(ui, LayerEnum::SceneLayer, "RiskLayer");
        RiskGlobal::Reset();
        UserData::Instance()->technologyLevel = 3;
        Write(install / "Resources/Prefabs/Level/Env/Wormhole.prefab.json", R"({"root": {"name": "Wormhole"}})");
        Frame();
    }

    // Dialogs a test shows from their shipped templates.
    virtual std::vector<std::string> ShippedDialogs() const { return {}; }
    static std::string Shipped(const std::string& name) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::ifstream in(fs::path(STATION_SOURCE_DIR) / "data/bundles" / (lower + "_prefab.assetbundle") /
                         (name + ".prefab.json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A dialog from its shipped bundle file under a second UI root, registered
    // as the layer of its type.
    template <class T>
    T* ShippedLayer(const std::string& bundleFile, LayerEnum layer) {
        std::ifstream in(fs::path(STATION_SOURCE_DIR) / "data/bundles" / bundleFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto prefab = engine::Prefab::Parse(text, bundleFile);
        EXPECT_NE(prefab, nullptr) << bundleFile;
        engine::GameObject* go = engine::Instantiate(*prefab, ui->rootList[static_cast<size_t>(layer)].get());
        T* dlg = go->GetComponent<T>();
        ui->layerDictList[static_cast<size_t>(layer)].Set(std::type_index(typeid(T)), dlg);
        dlg->InitProperty();
        return dlg;
    }

    // A level template at (9, small): its LevelData fields as JSON, and `stars` stars.
    void Template(int32_t small, const std::string& dataFields, int32_t stars) {
        std::string children;
        for (int32_t i = 0; i < stars; ++i)
            children += std::string(i ? "," : "") + R"({"name": "Star)" + std::to_string(i) +
                        R"(", "components": [{"class": "BaseStar"}]})";
        Write(install / ("Resources/Prefabs/Level/Level9_" + std::to_string(small) + ".prefab.json"),
              R"({"root": {"name": "Level9_)" + std::to_string(small) +
                  R"(", "components": [{"class": "Level"}, {"class": "LevelData", "fields": )" + dataFields +
                  R"(}], "children": [)" + children + "]}}");
    }
    // The scenes of a trip to (9, small): the level scene with its camera, its
    // navigation scene and the station scene.
    void Scenes(int32_t small) {
        Write(dir / "Scenes/Level.json",
              R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "CameraFollow"}]}]})");
        Write(dir / ("Scenes/Navmesh9_" + std::to_string(small) + ".json"), R"({"objects": [{"name": "Nav"}]})");
        Write(dir / "Scenes/Game.json", R"({"objects": [{"name": "Station"}]})");
    }
    static LevelIdx Idx(int32_t big, int32_t small, int32_t branch = 0) {
        LevelIdx i;
        i.bigIdx = big;
        i.smallIdx = small;
        i.branchIdx = branch;
        return i;
    }
    static LevelManager* Levels() { return LevelManager::Instance(); }
    static Level* Cur() { return Levels()->CurLevel.get(); }
    static size_t Named(const std::string& name) {
        size_t n = 0;
        for (auto* t : engine::World::Get().FindObjectsOfType<engine::Transform>(false))
            if (t->gameObject()->name() == name) ++n;
        return n;
    }
    std::string Notice() const {
        auto* dlg = ui->GetLayer<NoticeDlg>();
        if (!dlg || !UIManager::IsShowLayer(dlg)) return "";
        const auto* text = std::any_cast<std::string>(&dlg->param);
        return text ? *text : "";
    }
    // The notice comes from its bundle within a few frames.
    bool ShowsNotice(const std::string& text) {
        return FramesUntil([&] { return Notice() == text; }, 10);
    }
    static void Scan(BaseStar* star) { EventManager::Instance()->TriggerEvent("StarExplored", star); }
};

}  // namespace exploration_test
