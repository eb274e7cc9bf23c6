#pragma once
// Deployment settings (service addresses and the like): the install folder's
// settings.json, overridden by the writable folder's, overridden by the
// command line. Values are texts.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Settings {
public:
    // Loads a JSON object file of text values on top of what is there; a
    // missing file is fine, a malformed one is reported and ignored.
    static bool LoadFile(const std::filesystem::path& file);
    // What LoadFile would report for `file`, reading nothing into the settings.
    static std::vector<std::string> CheckFile(const std::filesystem::path& file);
    static void Set(const std::string& key, const std::string& value);
    static std::string Get(const std::string& key, const std::string& def = "");
    static bool Has(const std::string& key);
    // A whole number; a value that is not one, or is out of range, is logged
    // naming the key and answers `def`.
    static int32_t GetInt(const std::string& key, int32_t def);
    // The one reader of every boolean setting: true, yes, 1 / false, no, 0
    // (any case). Another value is logged naming the key and answers `def`.
    static bool GetBool(const std::string& key, bool def);
    // The readers of a value alone: none, with `error` saying why, when it
    // is not one.
    static std::optional<bool> ReadBool(const std::string& text, std::string& error);
    static std::optional<int64_t> ReadInt(const std::string& text, int64_t min, int64_t max, std::string& error);
    static void Clear();
    static const std::map<std::string, std::string>& All();
};

}  // namespace engine
