/*
 * Gives each test a folder of its own and no leftover registry. SetUp creates the folder, points
 * Resources at it and drops any ConfigManager, so tables written with WriteTable are what the next
 * load reads. TearDown drops the manager before deleting the folder.
 */
#pragma once
// A scratch install folder whose Config resources a test writes.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/config/ConfigManager.h"
#include "game/core/StringEncrypt.h"

class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates tests within a process and the process id separates test programs
        // running at the same time.
        static std::atomic<int> counter{0};
        mRoot = std::filesystem::temp_directory_path() /
                ("station_config_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(mRoot / "Resources" / "Config");
        engine::Resources::SetInstallFolder(mRoot);
        engine::Log::ClearLines();
        game::ConfigManager::DestroyInstance();
    }
    void TearDown() override {
        game::ConfigManager::DestroyInstance();
        std::filesystem::remove_all(mRoot);
    }

    // Stores a table resource as the build does: enciphered, or as it stands.
    void WriteTable(const std::string& file, const std::string& plain, bool encipher = true) {
        // Binary mode keeps line ends and cipher bytes unchanged; an existing file is replaced.
        std::ofstream out(mRoot / "Resources" / "Config" / (file + ".bytes"), std::ios::binary);
        out << (encipher ? game::StringEncrypt::EncryptDES(plain) : plain);
    }

    std::filesystem::path mRoot;
};
