/*
 * Keeps the registry of saved record types and compares stored JSON with what a record writes
 * back. Registration fills tables held in function-local statics, and Records() then lays the
 * entries out in a fixed order, which the store-all follows. The comparison half sorts absent
 * fields into defaulted and refused ones, and puts into words why a stored value would not survive
 * being read.
 */
#include "game/core/AutoSave.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/config/ConfigSchema.h"

namespace game {
namespace {
std::vector<AutoSave::Entry>& Entries() {
    // Built on the first call, so a registration made while another source file's statics are
    // initialised finds the list ready.
    static std::vector<AutoSave::Entry> entries;
    return entries;
}
std::map<std::string, AutoSave::Domains>& DomainTable() {
    static std::map<std::string, AutoSave::Domains> table;
    return table;
}

// "list[3].id" as its shape, "list[].id".
std::string ShapeOf(const std::string& path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        out += path[i];
        // Skips the index but not the bracket that closes it, which the next round copies:
        // "a[12].b" becomes "a[].b".
        if (path[i] == '[') {
            while (i + 1 < path.size() && path[i + 1] != ']') ++i;
        }
    }
    return out;
}

// Walks both values together, led by the written one, so a field found only in the given one is
// not reported here. An absent object is reported once, at its top, because the walk does not go
// down into it.
void Missing(const engine::Json& written, const engine::Json& given, const std::string& at,
             const std::vector<std::string>& identifying, std::vector<std::string>& filled,
             std::vector<std::string>& refused) {
    if (written.is_object() && given.is_object()) {
        for (auto it = written.begin(); it != written.end(); ++it) {
            const std::string path = at.empty() ? it.key() : at + "." + it.key();
            auto g = given.find(it.key());
            if (g != given.end()) {
                Missing(it.value(), *g, path, identifying, filled, refused);
                continue;
            }
            // A bracket in the parent path means the field lies inside a list entry. Only there
            // can an identifying field be refused: "list[2].id" is looked up as "list[].id", while
            // an absent field outside a list takes its default.
            const bool entry = at.find('[') != std::string::npos;
            if (entry && std::find(identifying.begin(), identifying.end(), ShapeOf(path)) != identifying.end())
                refused.push_back("field \"" + path + "\": missing; an entry must give it");
            else
                filled.push_back("field \"" + path + "\": missing; it takes its default " + it.value().dump());
        }
    } else if (written.is_array() && given.is_array() && written.size() == given.size()) {
        // Reached only with equal sizes; with differing ones, entry i need not be the same entry
        // on both sides, so the list is passed over.
        for (size_t i = 0; i < written.size(); ++i)
            Missing(written[i], given[i], at + "[" + std::to_string(i) + "]", identifying, filled, refused);
    }
}

std::map<std::string, AutoSave::Check>& StoredChecks() {
    static std::map<std::string, AutoSave::Check> checks;
    return checks;
}

// The value at a path as CoversValue names it ("a[2].b"), or null.
const engine::Json* At(const engine::Json& root, const std::string& path) {
    // An empty path yields the root itself. For "a[2].b" the steps are key a, index 2, key b; a
    // step that finds nothing sets null, which ends the loop. Each bracket must be closed and hold
    // a decimal index.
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

void MissingFields(const engine::Json& written, const engine::Json& given, const std::vector<std::string>& identifying,
                   std::vector<std::string>& filled, std::vector<std::string>& refused) {
    Missing(written, given, "", identifying, filled, refused);
}

std::map<std::string, AutoSave::Domains> AutoSave::AllDomains() { return DomainTable(); }

// A second registration under the same key replaces the first, unlike in RegisterStored, which
// keeps the first.
void AutoSave::RegisterDomains(std::string key, Domains domains) { DomainTable()[key] = std::move(domains); }

bool ValuesKept(const engine::Json& written, const engine::Json& given, std::string& why) {
    std::string where;
    // On success why is left untouched; otherwise where holds the path used to look up both sides
    // for the message.
    if (CoversValue(written, given, &where)) return true;
    const engine::Json* value = At(given, where);
    const engine::Json* now = At(written, where);
    // Stored numbers are 32-bit floats: one beyond their range would be
    // held at its end (and was once stored as infinity, which no load reads).
    if (value && value->is_number_float() &&
        std::fabs(value->get<double>()) > static_cast<double>(std::numeric_limits<float>::max())) {
        why = "field \"" + where + "\": " + value->dump() + " is out of range for a 32-bit number";
        return false;
    }
    // With 7 given and 5 written, the text says that 7 would be read as 5. With nothing at that
    // path on the written side, it says that the value is not a field of the record.
    why = "field \"" + where + "\": " + (value ? value->dump() : std::string("the value")) +
          (now ? " would be read as " + now->dump() : std::string(" is not a field of the record"));
    return false;
}

std::map<std::string, AutoSave::Check> AutoSave::Stored() {
    std::map<std::string, Check> all = StoredChecks();
    // Assignment lets a registered record's own check win over one stored under the same key by
    // RegisterStored.
    for (const Entry* entry : Records()) all[entry->name] = entry->check;
    return all;
}

void AutoSave::RegisterStored(std::string key, Check check) {
    // emplace leaves an existing check in place and reports false. The key is copied, not moved,
    // so the log line can still use it.
    if (!StoredChecks().emplace(key, std::move(check)).second)
        engine::Log::Error("AutoSave: the key " + key + " is registered twice");
}

const std::vector<std::string>& AutoSave::Order() {
    // Registration order across source files is not something to build on, so this list fixes the
    // order instead. A type that is not named here is still stored, after the named ones.
    static const std::vector<std::string> order = {
        "AppData",   "ArchitectureData", "BuildData",          "CollectionData", "ExhibitionData", "MainLineTaskData",
        "ShipData",  "TaskData",         "UnlockDistrictData", "UserData",       "WarehouseData",  "WorldData",
        "OrderModel", "RoleData",        "ShieldData",         "UIData",         "WeaponsData"};
    return order;
}

void AutoSave::Register(Entry entry) {
    auto& entries = Entries();
    for (const auto& e : entries) {
        // The first registration stays and the later one is dropped, so a name stands for one
        // entry in Records().
        if (e.name == entry.name) {
            engine::Log::Error("AutoSave: the record type " + entry.name + " is registered twice");
            return;
        }
    }
    entries.push_back(std::move(entry));
}

// The pointers lead into the registry's vector, and a later Register may move its elements, so use
// the result before registering more. With Extra, BuildData and AppData registered in that order,
// it gives AppData, BuildData, Extra.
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

// Works from Order() alone: it returns the listed names that nobody registered, and a registered
// type outside the list does not show up.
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
