#pragma once
// The built-in resources folder: "<install>/Resources/<path>.<ext>", looked up
// by path without extension.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetBundle.h"

namespace engine {

class Resources {
public:
    static void SetInstallFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& InstallFolder();
    static std::filesystem::path ResourcesFolder();

    // The file for a resource path without extension, or none.
    static std::optional<std::filesystem::path> FindFile(const std::string& path);
    // A text resource read whole; none (with a log line) when missing.
    static std::optional<std::string> LoadText(const std::string& path);
    // A typed asset by path without extension; the kind comes from the file
    // name (see KindOfFile). None (with a log line) when missing.
    static std::shared_ptr<Asset> Load(const std::string& path);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }
    // Finishes in a later frame; the asset is none when missing.
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);
    // Reads a file of the install or writable folder as an asset of its kind.
    static std::shared_ptr<Asset> LoadFile(const std::filesystem::path& file, const std::string& path);
};

}  // namespace engine
