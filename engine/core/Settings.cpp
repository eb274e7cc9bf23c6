/*
 * Holds settings as texts in one process-wide map and turns them into bools or whole numbers only
 * when asked. LoadFile and Set write to that same map, so the last writer of a key wins and the
 * order of calls decides precedence. CheckFile runs the same reader into a throwaway map, which is
 * why its messages match what LoadFile logs. The typed getters pass the stored text to ReadBool or
 * ReadInt and fall back to the caller's default when it does not parse.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on first use, so static initialisers in other files can use the settings in whatever order
// they run.
std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> v;
    return v;
}
}  // namespace

namespace {

// Reads `file` into `into`; the errors name the file (and the key).
std::vector<std::string> ReadFile(const std::filesystem::path& file, std::map<std::string, std::string>& into) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {"Settings " + file.string() + ": cannot read the file"};
    std::stringstream ss;
    ss << in.rdbuf();
    Json j;
    try {
        j = Json::parse(ss.str());
    } catch (const std::exception& e) {
        return {"Settings " + file.string() + ": not valid JSON: " + e.what()};
    }
    if (!j.is_object()) return {"Settings " + file.string() + ": expected an object of text values"};
    std::vector<std::string> errors;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Entries are stored as they are met, so a bad one does not hold back the rest: {"a": 1,
        // "b": null} stores a as "1" and reports b. Strings go through get, since dump would keep
        // their quotes.
        if (it.value().is_string()) into[it.key()] = it.value().get<std::string>();
        else if (it.value().is_primitive() && !it.value().is_null()) into[it.key()] = it.value().dump();
        else errors.push_back("Settings " + file.string() + ": key \"" + it.key() + "\" must be a text, number or bool");
    }
    return errors;
}

}  // namespace

// Answers false for a missing file too, but without a log line. After a false for bad entries, the
// good ones are still in the map.
bool Settings::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    const auto errors = ReadFile(file, Values());
    for (const auto& e : errors) Log::Error(e);
    return errors.empty();
}

std::vector<std::string> Settings::CheckFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::map<std::string, std::string> values;
    return ReadFile(file, values);
}

void Settings::Set(const std::string& key, const std::string& value) { Values()[key] = value; }

std::string Settings::Get(const std::string& key, const std::string& def) {
    auto it = Values().find(key);
    return it == Values().end() ? def : it->second;
}

bool Settings::Has(const std::string& key) { return Values().count(key) != 0; }

std::optional<bool> Settings::ReadBool(const std::string& text, std::string& error) {
    std::string lower;
    // The cast matters: tolower on a negative char is undefined.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "yes" || lower == "1") return true;
    if (lower == "false" || lower == "no" || lower == "0") return false;
    error = "\"" + text + "\" is not true or false (true, yes, 1 / false, no, 0)";
    return std::nullopt;
}

std::optional<int64_t> Settings::ReadInt(const std::string& text, int64_t min, int64_t max, std::string& error) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+5" reads as
    // 5.
    const char* from = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(from, end, value);
    // Bounds are checked only when the whole text was consumed. With 0 to 10, "11" is out of
    // range, while "11x" falls through to the whole-number error.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && ptr == end && (value < min || value > max))) {
        error = "\"" + text + "\" is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
        return std::nullopt;
    }
    if (ec != std::errc() || ptr != end || text.empty()) {
        error = "\"" + text + "\" is not a whole number";
        return std::nullopt;
    }
    return value;
}

int32_t Settings::GetInt(const std::string& key, int32_t def) {
    auto it = Values().find(key);
    if (it == Values().end()) return def;
    std::string error;
    // These bounds make the narrowing cast at the end lossless.
    auto value = ReadInt(it->second, INT32_MIN, INT32_MAX, error);
    if (!value) {
        Log::Error("Settings: \"" + key + "\": " + error);
        return def;
    }
    return static_cast<int32_t>(*value);
}

bool Settings::GetBool(const std::string& key, bool def) {
    auto it = Values().find(key);
    if (it == Values().end()) return def;
    std::string error;
    auto value = ReadBool(it->second, error);
    if (!value) {
        Log::Error("Settings: \"" + key + "\": " + error);
        return def;
    }
    return *value;
}

void Settings::Clear() { Values().clear(); }
const std::map<std::string, std::string>& Settings::All() { return Values(); }

}  // namespace engine
