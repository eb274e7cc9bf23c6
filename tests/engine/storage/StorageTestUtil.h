/*
 * Gives storage tests a private folder and helpers to read and write raw files. SetUp derives a
 * path from the process id and the test's name, removes leftovers and clears the log; TearDown
 * closes the storage before deleting the folder. The folder itself isn't created here, so a test
 * that needs it beforehand must make it.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace storage_test {

// A fresh writable folder per test; the stores go back to memory afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have slashes in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test runs going on at the same time out of each other's files.
        mDir = std::filesystem::temp_directory_path() /
               ("station-storage-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(mDir);
        engine::Log::ClearLines();
    }
    void TearDown() override {
        engine::Storage::Close();
        std::filesystem::remove_all(mDir);
    }

    std::filesystem::path mDir;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    // A file that can't be opened reads as an empty string, just like an empty file.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // Replaces the old content, so no tail of a longer file remains.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace storage_test
