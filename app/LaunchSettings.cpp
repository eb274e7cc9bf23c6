/*
 * Checks settings against one table of known keys, each with a kind and, for integers, a range.
 * CheckSetting judges a single pair, CheckSettingsInForce judges what engine::Settings holds after
 * loading, and CheckLaunchOptions looks at the options and files before a launch begins. They
 * share Find and CheckValue, and an empty string or list means no objection. The parsing itself is
 * left to the engine's ReadBool and ReadInt, so a value is judged by the engine's own readers.
 */
#include "app/LaunchSettings.h"

#include <climits>
#include <fstream>

#include "app/host/StandInHost.h"
#include "engine/core/Settings.h"

namespace app {
namespace {

enum class Kind { Text, Bool, Int };
// min and max are inclusive bounds read only for Kind::Int; the other kinds leave them at 0.
struct Known {
    const char* key;
    Kind kind;
    int64_t min = 0, max = 0;
};

// Every key read through engine::Settings, by the engine, the game or the program.
const std::vector<Known>& KnownSettings() {
    // Built on the first call and kept, so the pointers Find returns into it stay valid. With
    // bounds 1 and 16384, a screen_width of 0 is refused.
    static const std::vector<Known> known = {
        {"first_scene", Kind::Text},
        {"time_url", Kind::Text},
        {"game_service_url", Kind::Text},
        {"offline", Kind::Bool},
        {"ad_unit_id", Kind::Text},
        {"holiday_url", Kind::Text},
        {"realname_url", Kind::Text},
        {"realname_platform_id", Kind::Int, INT32_MIN, INT32_MAX},
        {"realname_game_id", Kind::Int, INT32_MIN, INT32_MAX},
        {"realname_secret_file", Kind::Text},
        {"debug_tools", Kind::Bool},
        {"guide_answers_done", Kind::Bool},
        {"screen_width", Kind::Int, 1, 16384},
        {"screen_height", Kind::Int, 1, 16384},
        {"ui_font", Kind::Text},
        {"device_id", Kind::Text},
    };
    return known;
}

// Null for an unknown key; CheckSetting makes that an error, while CheckSettingsInForce passes
// over it.
const Known* Find(const std::string& key) {
    for (const auto& k : KnownSettings())
        if (key == k.key) return &k;
    return nullptr;
}

// Gives the reason without the key, which the callers put in front. Text is accepted whatever it
// holds.
std::string CheckValue(const Known& k, const std::string& value) {
    std::string why;
    if (k.kind == Kind::Bool && !engine::Settings::ReadBool(value, why)) return why;
    if (k.kind == Kind::Int && !engine::Settings::ReadInt(value, k.min, k.max, why)) return why;
    return "";
}

}  // namespace

std::string CheckSetting(const std::string& key, const std::string& value) {
    const Known* k = Find(key);
    if (!k) {
        std::string names;
        for (const auto& known : KnownSettings()) names += (names.empty() ? "" : ", ") + std::string(known.key);
        return "setting \"" + key + "\": the game has no such setting (it has " + names + ")";
    }
    std::string why = CheckValue(*k, value);
    return why.empty() ? why : "setting \"" + key + "\": " + why;
}

// Gathers every bad value instead of stopping at the first, so Launch can log them together before
// it gives up.
std::vector<std::string> CheckSettingsInForce() {
    std::vector<std::string> errors;
    for (const auto& [key, value] : engine::Settings::All())
        if (const Known* k = Find(key))
            if (std::string why = CheckValue(*k, value); !why.empty())
                errors.push_back("setting \"" + key + "\": " + why);
    return errors;
}

// Returns the first problem found, in the order of --set pairs, rule table, settings files, and
// changes no setting.
std::string CheckLaunchOptions(const LaunchOptions& options) {
    for (const auto& [key, value] : options.settings)
        if (std::string why = CheckSetting(key, value); !why.empty()) return "--set " + why;
    if (options.hostRules) {
        std::error_code ec;
        std::ifstream in(*options.hostRules, std::ios::binary);
        // Both tests are needed: on Linux a directory can be opened as a stream without an error,
        // and a regular file may still be unreadable.
        if (!std::filesystem::is_regular_file(*options.hostRules, ec) || !in)
            return "--host-rules: cannot read the rule table " + options.hostRules->string();
        std::string why;
        if (!StandInHost::ReadRules(*options.hostRules, why)) return "--host-rules: not a rule table: " + why;
    }
    // A settings file the game cannot read would leave every key in it unset.
    for (const auto& folder : {options.installDir, options.saveDir})
        if (auto errors = engine::Settings::CheckFile(folder / "settings.json"); !errors.empty()) return errors.front();
    return "";
}

}  // namespace app
