#pragma once
// Deployment settings (service addresses and the like): the install folder's
// settings.json, overridden by the writable folder's, overridden by the
// command line. Values are texts.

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
    static void Set(const std::string& key, const std::string& value);
    static std::string Get(const std::string& key, const std::string& def = "");
    static bool Has(const std::string& key);
    static int32_t GetInt(const std::string& key, int32_t def);
    static bool GetBool(const std::string& key, bool def);
    static void Clear();
    static const std::map<std::string, std::string>& All();
};

}  // namespace engine
