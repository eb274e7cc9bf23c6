/*
 * Gives each UI test a private folder tree, an engine cleared of global state and a clock that
 * moves only when the test steps a frame. Dialog templates are written as prefab JSON, packed into
 * a bundle together with an index, and loaded through the resource manager. A test that needs them
 * calls Bundles, then StartRes, then UiRoot; dialogs that belong to the scene are added with Place
 * before the first frame. The probe dialogs record the calls they get, and the event handlers set
 * in UiRoot record what the manager announces.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/storage/Storage.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/res/ResManager.h"
#include "game/guide/GuideManager.h"
#include "game/ui/UIManager.h"
#include "tools/bundles/BundlePacker.h"

namespace ui_test {

namespace fs = std::filesystem;

// A dialog that records what the layer manager does to it.
class ProbeDlg : public game::BaseLayer {
public:
    int32_t initCount = 0;
    // Keeps the arguments as they came, whatever their type, in the order of the shows.
    std::vector<std::any> shows;
    float hideDelay = 0;

    void InitProperty() override { ++initCount; }
    void OnShow(const std::any& obj) override {
        BaseLayer::OnShow(obj);
        shows.push_back(obj);
    }
    float HideAni() override {
        // The base hide still runs, but its own duration is dropped for hideDelay, so a test can
        // set the seconds until the hide callback.
        BaseLayer::HideAni();
        return hideDelay;
    }
    void VisitFields(engine::Visitor& v) override {
        BaseLayer::VisitFields(v);
        // Makes the field readable from prefab data, which is how the delay in a Template reaches
        // the loaded dialog.
        v("hideDelay", hideDelay);
    }
    // The text the last show carried, or "" for none.
    std::string LastParam() const {
        if (shows.empty()) return "";
        // The pointer form of any_cast yields null for another type instead of throwing, so a show
        // with a number gives "".
        const auto* s = std::any_cast<std::string>(&shows.back());
        return s ? *s : "";
    }
};

// The manager looks dialogs up by type, so tests with several dialogs need separate classes even
// though they behave alike.
class DlgA : public ProbeDlg {};
class DlgB : public ProbeDlg {};
class DlgC : public ProbeDlg {};

struct Template {
    std::string name;
    // Written to the prefab as layerEnum; the same number is the index of the layer's root in
    // rootList.
    int32_t layer = 2;
    // Written as layerShowEnum; with 1, dialogs wait for each other, and with 0 they don't.
    int32_t show = 0;
    // Seconds of game time.
    float hideDelay = 0;
};

// A fresh install folder with the dialog templates in a bundle, a writable
// folder, an index, and nothing of the game in memory.
class UiFixture : public ::testing::Test {
protected:
    fs::path dir, install, writable, src;
    // Types in the order their show and hide events came. The test framework builds a new fixture
    // for each test, so they start empty.
    std::vector<std::type_index> shown, hidden;

    void SetUp() override {
        // Also cleans up before the test, as earlier tests in the same process may have used the
        // same singletons.
        Clean();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterised tests contain slashes, which would turn into nested folders:
        // "Destroy/HideTest" becomes "Destroy_HideTest".
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id and the test's name keep test processes that run at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("station-ui-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        install = dir / "install";
        writable = dir / "save";
        src = dir / "src";
        fs::create_directories(install / "AssetBundles");
        fs::create_directories(writable);
        fs::create_directories(dir / "Scenes");
        engine::Application::SetFolders(install, writable);
        engine::Resources::SetInstallFolder(install);
        engine::SceneManager::SetScenesFolder(dir / "Scenes");
        // A fixed wall-clock time keeps results independent of the day and the machine.
        engine::Clock::SetManual(engine::WallClock::from_time_t(1710043200));
        engine::Settings::Set("offline", "true");
        // The features' tests play past the tutorial; the guide's own tests
        // turn the real gates back on.
        game::GuideManager::answerAsDone = true;
    }
    void TearDown() override {
        // Runs before the folder is deleted, so that storage and bundles are closed while their
        // files still exist.
        Clean();
        // With an error code, a failed delete is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void Clean() {
        // The world goes first, while the statics and bundles that its objects may refer to are
        // still there.
        engine::World::Get().Reset();
        engine::Statics::ResetAll();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::AssetRequests::Clear();
        engine::Storage::Close();
        engine::Settings::Clear();
        engine::Screen::Reset();
        game::ConfigManager::DestroyInstance();
        engine::Log::ClearLines();
        // SetUp raises this flag after its own call to Clean; in the other order it would be lost.
        game::GuideManager::answerAsDone = false;
    }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the packer reads it.
        std::ofstream(file, std::ios::binary) << text;
    }

    // Packs the dialog templates (stored hidden, as dialog templates are) and
    // extra prefab files into the bundle "ui_dlg", and the index.
    void Bundles(const std::vector<Template>& templates, const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        std::string index;
        for (const auto& t : templates) {
            // The template's name serves as object name, class name and file name. {"DlgA", 2, 1,
            // 0.5f} becomes a DlgA component with layerEnum 2, layerShowEnum 1 and hideDelay
            // 0.500000.
            Write(src / "ui_dlg.assetbundle/UI" / (t.name + ".prefab.json"),
                  R"({"root": {"name": ")" + t.name + R"(", "active": false, "components": [{"class": ")" + t.name +
                      R"(", "fields": {"layerEnum": )" + std::to_string(t.layer) + R"(, "layerShowEnum": )" +
                      std::to_string(t.show) + R"(, "hideDelay": )" + std::to_string(t.hideDelay) + "}}]}}");
            // One index line per asset: bundle, path, name, type and location. The path leaves out
            // the ".json" that the source file carries.
            index += "ui_dlg.assetbundle|*|UI/" + t.name + ".prefab|*|" + t.name + "|*|engine::PrefabAsset|*|Streaming\n";
        }
        for (const auto& [name, json] : extra) {
            Write(src / "ui_dlg.assetbundle/UI" / (name + ".prefab.json"), json);
            index += "ui_dlg.assetbundle|*|UI/" + name + ".prefab|*|" + name + "|*|engine::PrefabAsset|*|Streaming\n";
        }
        Write(src / "resmap_bytes.assetbundle/ResMap.bytes", index);
        auto r = tools::PackBundles(src, install / "AssetBundles");
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
    }

    static void Frame(float dt = 0.02f) { engine::World::Get().Step(dt); }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Steps frames until `seconds` of game time have passed.
    static void Run(double seconds, float dt = 0.02f) {
        // The margin absorbs rounding: 20 steps of 0.02f add up to slightly less than 0.4, and
        // without it Run(0.4) would take a 21st frame.
        const double end = engine::Time::timeAsDouble() + seconds - 1e-6;
        while (engine::Time::timeAsDouble() < end) Frame(dt);
    }
    static bool FramesUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            // Tested before each step, so a condition that already holds costs no frame. The
            // default limit of 300 frames is 6 s of game time.
            if (done()) return true;
            Frame();
        }
        return done();
    }

    game::ResManager* StartRes() {
        auto* rm = game::ResManager::Instance();
        rm->StartCoroutine(rm->Initialize());
        // The coroutine advances only while frames are stepped. A failed start ends the wait as
        // well, so a test that depends on success has to look at the flags itself.
        EXPECT_TRUE(FramesUntil([rm] { return rm->isInitialize || rm->isInitializeFailed; }));
        return rm;
    }

    // The UI root with its five layer roots, listening to the show and hide events.
    game::UIManager* UiRoot() {
        engine::GameObject* root = engine::GameObject::Create("UIManager");
        auto* ui = root->AddComponent<game::UIManager>();
        auto* events = game::EventManager::Instance();
        // The handlers write into this fixture, so they must not be called after it is gone.
        events->AddEvent("UILayerShow", this, [this](std::type_index t) { shown.push_back(t); });
        events->AddEvent("UILayerHide", this, [this](std::type_index t) { hidden.push_back(t); });
        return ui;
    }

    // A dialog placed under a layer root before the first frame.
    template <class T>
    T* Place(game::UIManager* ui, game::LayerEnum layer, const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The layer's number picks the root, so the manager must already have filled rootList;
        // UiRoot returns it in that state.
        go->transform()->SetParent(ui->rootList[static_cast<size_t>(layer)].get(), false);
        T* dlg = go->AddComponent<T>();
        dlg->layerEnum = layer;
        return dlg;
    }

    template <class T>
    static size_t CountInWorld() {
        // The argument includes inactive objects, so hidden copies are counted too.
        return engine::World::Get().FindObjectsOfType<T>(true).size();
    }
};

}  // namespace ui_test
