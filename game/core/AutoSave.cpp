#include "game/core/AutoSave.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/config/ConfigSchema.h"

namespace game {
namespace {
std::vector<AutoSave::Entry>& Entries() {
    static std::vector<AutoSave::Entry> entries;
    return entries;
}
std::map<std::string, AutoSave::Check>& StoredChecks() {
    static std::map<std::string, AutoSave::Check> checks;
    return checks;
}

// The value at a path as CoversValue names it ("a[2].b"), or null.
const engine::Json* At(const engine::Json& root, const std::string& path) {
    const engine::Json* at = &root;
    size_t i = 0;
    while (i < path.size() && at) {
        if (path[i] == '.') ++i;
        if (path[i] == '[') {
            size_t end = path.find(']', i);
            size_t index = std::stoul(path.substr(i + 1, end - i - 1));
            at = at->is_array() && index < at->size() ? &(*at)[index] : nullptr;
            i = end + 1;
            continue;
        }
        size_t end = path.find_first_of(".[", i);
        std::string key = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
        auto it = at->is_object() ? at->find(key) : at->end();
        at = at->is_object() && it != at->end() ? &*it : nullptr;
        i = end == std::string::npos ? path.size() : end;
    }
    return at;
}
}  // namespace

bool ValuesKept(const engine::Json& written, const engine::Json& given, std::string& why) {
    std::string where;
    if (CoversValue(written, given, &where)) return true;
    const engine::Json* value = At(given, where);
    const engine::Json* now = At(written, where);
    why = "field \"" + where + "\": " + (value ? value->dump() : std::string("the value")) +
          (now ? " would be read as " + now->dump() : std::string(" is not a field of the record"));
    return false;
}

std::map<std::string, AutoSave::Check> AutoSave::Stored() {
    std::map<std::string, Check> all = StoredChecks();
    for (const Entry* entry : Records()) all[entry->name] = entry->check;
    return all;
}

void AutoSave::RegisterStored(std::string key, Check check) {
    if (!StoredChecks().emplace(key, std::move(check)).second)
        engine::Log::Error("AutoSave: the key " + key + " is registered twice");
}

const std::vector<std::string>& AutoSave::Order() {
    static const std::vector<std::string> order = {
        "AppData",   "ArchitectureData", "BuildData",          "CollectionData", "ExhibitionData", "MainLineTaskData",
        "ShipData",  "TaskData",         "UnlockDistrictData", "UserData",       "WarehouseData",  "WorldData",
        "OrderModel", "RoleData",        "ShieldData",         "UIData",         "WeaponsData"};
    return order;
}

void AutoSave::Register(Entry entry) {
    auto& entries = Entries();
    for (const auto& e : entries) {
        if (e.name == entry.name) {
            engine::Log::Error("AutoSave: the record type " + entry.name + " is registered twice");
            return;
        }
    }
    entries.push_back(std::move(entry));
}

std::vector<const AutoSave::Entry*> AutoSave::Records() {
    const auto& entries = Entries();
    std::vector<const Entry*> out;
    for (const auto& name : Order()) {
        for (const auto& e : entries)
            if (e.name == name) out.push_back(&e);
    }
    for (const auto& e : entries) {
        if (std::find(Order().begin(), Order().end(), e.name) == Order().end()) out.push_back(&e);
    }
    return out;
}

std::vector<std::string> AutoSave::Missing() {
    std::vector<std::string> out;
    for (const auto& name : Order()) {
        const auto& entries = Entries();
        bool found = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
        if (!found) out.push_back(name);
    }
    return out;
}

}  // namespace game
