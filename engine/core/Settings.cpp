#include "engine/core/Settings.h"

#include <fstream>
#include <sstream>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> v;
    return v;
}
}  // namespace

bool Settings::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    Json j;
    try {
        j = Json::parse(ss.str());
    } catch (const std::exception& e) {
        Log::Error("Settings " + file.string() + ": " + e.what());
        return false;
    }
    if (!j.is_object()) {
        Log::Error("Settings " + file.string() + ": expected an object of text values");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_string()) Values()[it.key()] = it.value().get<std::string>();
        else if (it.value().is_primitive() && !it.value().is_null()) Values()[it.key()] = it.value().dump();
        else Log::Error("Settings " + file.string() + ": key \"" + it.key() + "\" must be a text, number or bool");
    }
    return true;
}

void Settings::Set(const std::string& key, const std::string& value) { Values()[key] = value; }

std::string Settings::Get(const std::string& key, const std::string& def) {
    auto it = Values().find(key);
    return it == Values().end() ? def : it->second;
}

bool Settings::Has(const std::string& key) { return Values().count(key) != 0; }

int32_t Settings::GetInt(const std::string& key, int32_t def) {
    auto it = Values().find(key);
    if (it == Values().end()) return def;
    try {
        return std::stoi(it->second);
    } catch (...) {
        Log::Error("Settings: \"" + key + "\" is not a whole number: " + it->second);
        return def;
    }
}

bool Settings::GetBool(const std::string& key, bool def) {
    auto it = Values().find(key);
    if (it == Values().end()) return def;
    return it->second == "true" || it->second == "1" || it->second == "yes";
}

void Settings::Clear() { Values().clear(); }
const std::map<std::string, std::string>& Settings::All() { return Values(); }

}  // namespace engine
