#pragma once
// One game per save folder: a launch holds an advisory lock on a file in the
// folder for the life of the process. The kernel drops it when the process
// ends, however it ends, so a killed game never blocks the next one.

#include <filesystem>
#include <string>

namespace app {

class SaveLock {
public:
    static constexpr const char* kFileName = "station.lock";

    SaveLock() = default;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

    // Takes the folder's lock, making the folder when needed (and removing
    // it again at the end when nothing but the lock was put in it). Empty
    // when taken, or when the folder cannot hold a lock file (a read-only
    // folder: nothing can be stored there either); else why not, naming the
    // folder.
    std::string Take(const std::filesystem::path& folder);
    // Why `folder` may not be used now (another game holds its lock); empty
    // when it is free. Makes nothing.
    static std::string InUse(const std::filesystem::path& folder);

private:
    int mFd = -1;
    std::filesystem::path mMade;  // the folder, when Take made it
};

}  // namespace app
