#pragma once
// Packs a folder into one file and unpacks such a file into a folder.
//
// File form (integers little-endian): "UPK1", the entry count (u32), then per
// entry its path inside the folder (u32 length, UTF-8 bytes, "/" between
// folders) and its size (u64), then the entries' bytes in the same order.
// Unpacking checks every path before it writes anything and refuses the whole
// file when one would land outside the target folder.
//
// Progress is the fraction of the bytes done, reported after each file (once
// for a folder with none), reaching 1 when all is done. The Async forms run on
// a worker thread of their own and hand each report to the main thread
// (World::Post: `progress` runs there in a later frame); they never log (the
// logger belongs to the main thread), so their result carries the error for
// the caller.

#include <cstdint>
#include <functional>
#include <future>
#include <string>

namespace game {

class UpkUtil {
public:
    using Progress = std::function<void(float)>;

    struct Result {
        bool ok = false;
        std::string error;
        explicit operator bool() const { return ok; }
    };

    static bool PackFolder(const std::string& inPath, const std::string& outPath, Progress progress = nullptr);
    static std::shared_future<Result> PackFolderAsync(const std::string& inPath, const std::string& outPath,
                                                      Progress progress = nullptr);
    static bool UnPackFolder(const std::string& inPath, const std::string& outPath, Progress progress = nullptr);
    static std::shared_future<Result> UnPackFolderAsync(const std::string& inPath, const std::string& outPath,
                                                        Progress progress = nullptr);

    // The work proper, without logging.
    static Result Pack(const std::string& inPath, const std::string& outPath, const Progress& progress);
    static Result UnPack(const std::string& inPath, const std::string& outPath, const Progress& progress);

    // What the progress callback receives for the packer's two counts.
    static float ProgressOf(int64_t all, int64_t now);
    // A relative path that stays inside its folder: no root, no "." or ".."
    // pieces, no empty pieces, no backslash.
    static bool IsSafeEntryPath(const std::string& path);
};

}  // namespace game
