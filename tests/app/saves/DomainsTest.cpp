// The declared domains of the stored records and the preferences, driven
// from the declarations themselves: for every declared field of every record
// of the prepared saves, and every preference the game reads, a value just
// outside its domain is refused by an import and mended by a load with one
// line naming the field (the key), and a value at each edge is kept.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"
#include "game/core/PreferenceDomains.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// The value at "list[2].field" (a map's key as ".key"), or null.
Json* At(Json& root, const std::string& path) {
    Json* at = &root;
    size_t i = 0;
    while (i < path.size() && at) {
        if (path[i] == '.') ++i;
        if (path[i] == '[') {
            const size_t end = path.find(']', i);
            const size_t index = std::stoul(path.substr(i + 1, end - i - 1));
            at = at->is_array() && index < at->size() ? &(*at)[index] : nullptr;
            i = end + 1;
            continue;
        }
        const size_t end = std::min(path.find_first_of(".[", i), path.size());
        const std::string key = path.substr(i, end - i);
        at = at->is_object() && at->contains(key) ? &(*at)[key] : nullptr;
        i = end;
    }
    return at;
}

bool Names(const std::vector<std::string>& lines, const std::string& path) {
    const std::string field = "field \"" + path + "\": ";
    for (const auto& line : lines)
        if (line.find(field) != std::string::npos) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += "  " + line + "\n";
    return out;
}

class SaveDomains : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
        game::ConfigManager::DestroyInstance();
        ASSERT_NE(game::ConfigManager::TryInstance(), nullptr) << "the shipped tables do not load";
    }
    void TearDown() override {
        game::ImportContext::records = nullptr;
        game::ConfigManager::DestroyInstance();
    }
};

TEST_F(SaveDomains, EveryDeclaredFieldIsRefusedAndMendedJustOutsideItsDomainAndKeptAtItsEdges) {
    const auto checks = game::AutoSave::Stored();
    const auto domains = game::AutoSave::AllDomains();
    std::set<std::string> tried;
    size_t values = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(STATION_SOURCE_DIR) / "tests/fixtures/saves")) {
        const Json records = ReadJson(entry.path())["records"];
        game::ImportContext::records = [&records](const std::string& key) {
            return records.contains(key) ? records[key] : Json();
        };
        const std::string file = entry.path().filename().string();
        for (const auto& [key, record] : records.items()) {
            auto d = domains.find(key);
            if (d == domains.end()) continue;
            const auto& check = checks.at(key);
            for (const auto& probe : d->second.list(record)) {
                // One walk per field shape is enough; the first save that holds it serves.
                if (!probe.present || !tried.insert(key + " " + probe.shape).second) continue;
                const std::string where = file + ": key \"" + key + "\": " + probe.path;
                for (const Json& value : probe.outside) {
                    Json changed = record;
                    *At(changed, probe.path) = value;
                    std::vector<std::string> errors;
                    EXPECT_FALSE(check(changed, errors)) << where << " = " << value.dump() << " imports";
                    EXPECT_TRUE(Names(errors, probe.path)) << where << " = " << value.dump() << " is refused with\n"
                                                           << Joined(errors);
                    const auto notes = d->second.mend(changed);
                    EXPECT_TRUE(Names(notes, probe.path)) << where << " = " << value.dump() << " is mended with\n"
                                                          << Joined(notes);
                    const Json* now = At(changed, probe.path);
                    EXPECT_TRUE(!now || *now != value) << where << " = " << value.dump() << " is kept by the load";
                    ++values;
                }
                for (const Json& value : probe.edges) {
                    Json changed = record;
                    *At(changed, probe.path) = value;
                    std::vector<std::string> errors;
                    check(changed, errors);
                    EXPECT_FALSE(Names(errors, probe.path)) << where << " = " << value.dump() << " (an edge of "
                                                            << probe.text << ") is refused:\n" << Joined(errors);
                    const auto notes = d->second.mend(changed);
                    EXPECT_FALSE(Names(notes, probe.path)) << where << " = " << value.dump() << " (an edge of "
                                                           << probe.text << ") is mended:\n" << Joined(notes);
                    ++values;
                }
            }
        }
    }
    // The walk reached the records' fields (a registry or fixture gone missing would pass empty).
    EXPECT_GT(tried.size(), 100u);
    EXPECT_GT(values, 300u);
}

// Forgetting a field's domain is caught: every number, enum and position of
// every stored record (a default one, whose empty lists show their entries,
// and those of the prepared saves) declares one, or says it takes any value.
TEST_F(SaveDomains, EveryStoredNumberEnumAndPositionDeclaresItsDomain) {
    std::vector<Json> saves;
    for (const auto& entry : fs::directory_iterator(fs::path(STATION_SOURCE_DIR) / "tests/fixtures/saves"))
        saves.push_back(ReadJson(entry.path())["records"]);
    std::set<std::string> undeclared;
    for (const auto& [key, d] : game::AutoSave::AllDomains()) {
        std::vector<Json> records = {Json()};
        for (const Json& save : saves)
            if (save.contains(key)) records.push_back(save[key]);
        for (const Json& record : records)
            for (const auto& probe : d.list(record))
                if (probe.undeclared) undeclared.insert("key \"" + key + "\": " + probe.shape);
    }
    std::string names;
    for (const auto& line : undeclared) names += "  " + line + "\n";
    EXPECT_TRUE(undeclared.empty()) << "stored fields with no declared domain:\n" << names;
}

// Stores a preference with the type its JSON gives, as an import writes it.
void Put(engine::PrefsStore& store, const std::string& key, const Json& value) {
    if (value.is_string()) store.SetString(key, value.get<std::string>());
    else if (value.is_number_integer()) store.SetInt(key, value.get<int32_t>());
    else store.SetFloat(key, value.get<float>());
}

TEST_F(SaveDomains, EveryDeclaredPreferenceIsRefusedAndMendedJustOutsideItsDomainAndKeptAtItsEdges) {
    engine::PrefsStore store;
    store.OpenMemory();
    for (const auto& d : game::PreferenceDomains()) {
        const engine::DomainProbe probe = game::PreferenceProbe(d);
        const std::string key = probe.path, line = "key \"" + key + "\": ";
        EXPECT_FALSE(probe.outside.empty()) << key << ": nothing lies outside " << probe.text;
        for (const Json& value : probe.outside) {
            const std::string where = key + " = " + value.dump();
            const auto errors = game::PreferenceErrors(key, value);
            ASSERT_EQ(errors.size(), 1u) << where << " is refused with\n" << Joined(errors);
            // The load: one line naming the store, the key and the import's words.
            store.DeleteAll();
            Put(store, key, value);
            engine::Log::ClearLines();
            game::MendPreferences(store);
            const std::string words = errors[0].substr(errors[0].find(": ") + 2);
            EXPECT_EQ(engine::Log::Count(line), 1u) << where << " is mended with no line of its own";
            EXPECT_TRUE(engine::Log::Contains(store.FileName() + ": " + line + words))
                << where << " is not mended in the import's words: " << words;
            const Json now = store.GetValue(key).value_or(Json());
            EXPECT_NE(now, value) << where << " is kept by the load";
            // What the load leaves is in the domain.
            Json again = now;
            EXPECT_TRUE(game::MendPreference(key, again).empty()) << where << " is mended to " << now.dump() << ", outside";
        }
        for (const Json& value : probe.edges) {
            EXPECT_TRUE(game::PreferenceErrors(key, value).empty()) << key << " = " << value.dump() << " (an edge of "
                                                                    << probe.text << ") is refused";
            Json kept = value;
            EXPECT_TRUE(game::MendPreference(key, kept).empty()) << key << " = " << value.dump() << " is mended";
        }
    }
}

// A coordinate beyond a float (which would be stored as infinity, written as
// null and lose the whole record at the next launch) is mended as any
// position outside its world.
TEST_F(SaveDomains, APositionBeyondAFloatIsMendedToOneTheSaveCanHold) {
    const struct {
        const char* save;
        const char* key;
        const char* path;
    } cases[] = {
        {"pirate_wave_saved.json", "RoleData", "enemyInfoList[0].worldPos"},
        {"pirate_wave_saved.json", "RoleData", "enemyInfoList[1].spawnPos"},
        {"tutorial_counter_level3.json", "RoleData", "spacemanInfoList[0].worldPos"},
        {"tutorial_counter_level3.json", "AppData", "floatingInfos[0].pos"},
    };
    const auto domains = game::AutoSave::AllDomains();
    for (const auto& c : cases)
        for (const double beyond : {1e39, -1e300}) {
            Json record = ReadJson(fs::path(STATION_SOURCE_DIR) / "tests/fixtures/saves" / c.save)["records"][c.key];
            Json* at = At(record, c.path);
            ASSERT_TRUE(at) << c.save << " has no " << c.path;
            (*at)[0] = beyond;
            const std::string where = std::string(c.key) + " " + c.path + "[0] = " + Json(beyond).dump();
            const auto notes = domains.at(c.key).mend(record);
            EXPECT_TRUE(Names(notes, c.path)) << where << " is mended with\n" << Joined(notes);
            const Json* now = At(record, c.path);
            ASSERT_TRUE(now && now->is_array()) << where;
            for (const Json& x : *now)
                EXPECT_TRUE(x.is_number() && std::isfinite(x.get<double>())) << where << " becomes " << now->dump();
        }
}

// The team's notes list the domains as the declarations give them.
TEST_F(SaveDomains, TheNotesListTheDeclaredDomains) {
    std::string table = "| Record | Field | Domain; a load's mend |\n|---|---|---|\n";
    for (const auto& [key, d] : game::AutoSave::AllDomains()) {
        std::set<std::string> seen;
        for (const auto& probe : d.list(Json()))
            if (!probe.undeclared && seen.insert(probe.shape).second) table += "| " + key + " | `" + probe.shape + "` | " + probe.text + " |\n";
    }
    for (const auto& d : game::PreferenceDomains())
        table += std::string("| preferences | `") + d.key + "` | " + d.Describe() + " |\n";
    const fs::path notes = fs::path(STATION_SOURCE_DIR) / "docs/storage.md";
    std::ifstream in(notes);
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const std::string begin = "<!-- domains: generated, see tests/app/saves/DomainsTest.cpp -->\n", end = "<!-- /domains -->";
    const size_t from = doc.find(begin), to = doc.find(end);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << notes << " has no domain table";
    EXPECT_EQ(doc.substr(from + begin.size(), to - from - begin.size()), table)
        << notes << ": the domain table differs from the declarations; it should read\n"
        << table;
}

}  // namespace
