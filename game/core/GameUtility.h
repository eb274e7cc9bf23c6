#pragma once
// File helpers that log instead of failing, the path normaliser and the
// version comparison of the resource updater.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class GameUtility {
public:
    static constexpr const char* AssetsFolderName = "Assets";

    // Every backslash replaced by "/".
    static std::string FormatToSlashPath(const std::string& path);

    // Create the folder when needed, replace the file (also a read-only one),
    // true when written. A file is written whole or not at all.
    static bool SafeWriteAllBytes(const std::string& outFile, const std::vector<uint8_t>& outBytes);
    static bool SafeWriteAllText(const std::string& outFile, const std::string& text);
    // None for an empty path or a missing file (no log), or on an error (logged).
    static std::optional<std::string> SafeReadAllText(const std::string& inFile);
    // 32 lower-case hexadecimal digits of the file's MD5; none (logged) on any error.
    static std::optional<std::string> SafeGetMD5(const std::string& filePath);

    // 1 when the target is the newer version, -1 when older, 0 when equal.
    static int32_t CompareVersion(const std::string& sourceVersion, const std::string& targetVersion);
};

}  // namespace game
