#pragma once
// The record types that the store-all writes, in its fixed order. Each record
// type registers itself once in its .cpp:
//
//   AUTOSAVE_RECORD(UserData);
//
// Records() lists the registered types in the store-all's order.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace game {

class AutoSave {
public:
    struct Entry {
        std::string name;
        // Loads, or creates and stores, the record (BaseData<T>::Instance).
        std::function<void()> getInstance;
        // Stores the record (SaveData on the instance).
        std::function<void()> save;
        // Reads stored JSON into a fresh record of the type, without the save
        // store: the record's JSON as the field visitor writes it, or the
        // errors (each naming the field) when the JSON is not such a record.
        std::function<std::optional<engine::Json>(const engine::Json&, std::vector<std::string>&)> check;
    };

    // The store-all's order of the record type names.
    static const std::vector<std::string>& Order();
    // The registered types: those of Order() in that order, then any other
    // registered type in registration order.
    static std::vector<const Entry*> Records();
    // Names of Order() that no type has registered.
    static std::vector<std::string> Missing();

    static void Register(Entry entry);
};

// Reads `data` into `record` strictly: not an object, a field of the wrong
// type or out of its range, or a field the record does not have, are errors
// ("<context>: field \"f\": why"). Answers the record as written back.
template <class T>
std::optional<engine::Json> CheckRecord(const engine::Json& data, T& record, const std::string& context,
                                        std::vector<std::string>& errors) {
    if (!data.is_object()) {
        errors.push_back(context + ": expected a JSON object, got " + data.dump());
        return std::nullopt;
    }
    const engine::Json known = engine::WriteFields(record);
    for (const auto& [name, value] : data.items())
        if (!known.contains(name)) errors.push_back(context + ": field \"" + name + "\": the record has no such field");
    for (auto& e : engine::ReadFields(data, record, context)) errors.push_back(std::move(e));
    if (!errors.empty()) return std::nullopt;
    return engine::WriteFields(record);
}

template <class T>
struct AutoSaveRegistrar {
    AutoSaveRegistrar() {
        AutoSave::Register({T::Key(), [] { T::Instance(); }, [] { T::Instance()->SaveData(); },
                            [](const engine::Json& data, std::vector<std::string>& errors) {
                                T record;
                                return CheckRecord(data, record, "key \"" + T::Key() + "\"", errors);
                            }});
    }
};

}  // namespace game

#define AUTOSAVE_CONCAT_(a, b) a##b
#define AUTOSAVE_CONCAT(a, b) AUTOSAVE_CONCAT_(a, b)
#define AUTOSAVE_RECORD(T) \
    static ::game::AutoSaveRegistrar<T> AUTOSAVE_CONCAT(sAutoSaveRegistrar_, __COUNTER__)
