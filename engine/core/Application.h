#pragma once
// Where the program runs: the install folder (shipped data, read-only) and
// the writable folder (save store, preferences, downloaded bundles).

#include <filesystem>
#include <string>

namespace engine {

class Application {
public:
    static void SetFolders(const std::filesystem::path& install, const std::filesystem::path& writable);
    // The install data folder.
    static std::string streamingAssetsPath();
    // The writable data folder.
    static std::string persistentDataPath();
    static std::string dataPath() { return streamingAssetsPath(); }
    static std::string version() { return "1.0.0"; }
    static std::string platform() { return "Linux"; }
    static bool isMobilePlatform() { return false; }
    // Asks the host loop to end after this frame.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();
    static bool isFocused();
};

}  // namespace engine
