#include "game/core/AutoSave.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {
namespace {
std::vector<AutoSave::Entry>& Entries() {
    static std::vector<AutoSave::Entry> entries;
    return entries;
}
}  // namespace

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
