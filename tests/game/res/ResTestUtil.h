/*
 * Gives each resource test its own folder tree in the system's temporary folder and resets the
 * engine's global state around it. SetUp points the engine at an install and a writable folder. A
 * test then fills src through Write or Index, Pack turns it into bundles in the install folder,
 * and StartRes steps frames until the resource manager reports success or failure. Bundles needed
 * at the start have to be packed before StartRes.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/core/res/ResManager.h"
#include "tools/bundles/BundlePacker.h"

namespace res_test {

namespace fs = std::filesystem;

// An install folder (bundles packed from `src`) and a writable folder, both
// fresh for every test, with nothing of the game in memory.
class ResFixture : public ::testing::Test {
protected:
    // The other three lie inside dir, so removing dir clears away whatever a test wrote in them.
    fs::path dir, install, writable, src;

    void SetUp() override {
        Clean();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterised tests contain slashes, which would turn the name into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("station-res-" + std::to_string(::getpid()) + "-" + name);
        // Process ids are reused, so a run that ended before its TearDown may have left files
        // here.
        fs::remove_all(dir);
        install = dir / "install";
        writable = dir / "save";
        src = dir / "src";
        fs::create_directories(install / "AssetBundles");
        fs::create_directories(writable);
        engine::Application::SetFolders(install, writable);
        engine::Resources::SetInstallFolder(install);
    }
    void TearDown() override {
        Clean();
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs at both ends of a test, so a test starts empty whatever ran before it in the process.
    static void Clean() {
        engine::World::Get().Reset();
        engine::Statics::ResetAll();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::AssetRequests::Clear();
        engine::Log::ClearLines();
    }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends and zero bytes exactly as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Packs every folder of `from` into `to` (the install bundles by default).
    void Pack(const fs::path& from, const fs::path& to) {
        auto r = tools::PackBundles(from, to);
        // A failed ASSERT leaves only this helper: the test is marked as failed, but its next
        // lines still run.
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
    }
    void Pack() { Pack(src, install / "AssetBundles"); }
    // The index bundle with these lines.
    void Index(const std::string& lines) { Write(src / "resmap_bytes.assetbundle/ResMap.bytes", lines); }

    static void Frame() { engine::World::Get().Step(0.02f); }
    // Steps frames until `done` holds; false when it never did.
    static bool FramesUntil(const std::function<bool()>& done, int maxFrames = 200, bool sleep = false) {
        // The condition is checked before each step, so one that already holds costs no frame.
        // With sleep, each frame also gives other threads a millisecond of real time.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
            if (sleep) ::usleep(1000);
        }
        return done();
    }

    game::ResManager* StartRes() {
        auto* rm = game::ResManager::Instance();
        rm->StartCoroutine(rm->Initialize());
        // A failed start ends the wait as well, so a test can look at either outcome.
        EXPECT_TRUE(FramesUntil([rm] { return rm->isInitialize || rm->isInitializeFailed; }));
        return rm;
    }
};

}  // namespace res_test
