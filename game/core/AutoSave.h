#pragma once
// The record types that the store-all writes, in its fixed order. Each record
// type registers itself once in its .cpp:
//
//   AUTOSAVE_RECORD(UserData);
//
// Records() lists the registered types in the store-all's order. Records kept
// under a key of their own, outside the store-all, register their reader with
//
//   STORED_RECORD(SevenSignControl::Local_Key, SevenSignData);
//
// and Stored() lists every key the game stores with the reader of its record.

#include <functional>
#include <map>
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

    using Check = std::function<std::optional<engine::Json>(const engine::Json&, std::vector<std::string>&)>;
    // Every key the game stores, with the reader of its record: the store-all's
    // types, then the records kept under keys of their own.
    static std::map<std::string, Check> Stored();
    static void RegisterStored(std::string key, Check check);
};

// Values a stored record's type allows but the game cannot use. A record type
// with `void Mend(RecordMends&)` looks at itself after a load and sets each
// such value to the nearest one the game can use, noting it here: the load
// logs each note and stores the mended record, an import refuses the record
// with the same words.
class RecordMends {
public:
    // Field `field` held `value`, which the game cannot use (`why`); the
    // record now holds `now` instead.
    void Add(const std::string& field, const std::string& value, const std::string& why, const std::string& now) {
        mNotes.push_back("field \"" + field + "\": " + value + " " + why + "; " + now);
    }
    // An enum field outside first..last is set to `fallback`.
    template <class E>
    void EnumIn(const std::string& field, E& value, E first, E last, E fallback, const std::string& what) {
        const auto n = static_cast<int64_t>(value);
        if (n >= static_cast<int64_t>(first) && n <= static_cast<int64_t>(last)) return;
        Add(field, std::to_string(n),
            "is not " + what + " (" + std::to_string(static_cast<int64_t>(first)) + " to " +
                std::to_string(static_cast<int64_t>(last)) + ")",
            "it is set to " + std::to_string(static_cast<int64_t>(fallback)));
        value = fallback;
    }
    // A count below 0 is set to 0.
    template <class N>
    void NotNegative(const std::string& field, N& value) {
        if (value >= 0) return;
        Add(field, std::to_string(value), "is a negative count", "it is set to 0");
        value = 0;
    }
    // The stored JSON of another record of the same save (the store at a
    // load, the file at an import), or null.
    std::function<engine::Json(const std::string& key)> other;
    engine::Json Other(const std::string& key) const { return other ? other(key) : engine::Json(); }

    const std::vector<std::string>& Notes() const { return mNotes; }
    bool Empty() const { return mNotes.empty(); }

private:
    std::vector<std::string> mNotes;
};

template <class T, class = void>
struct HasMend : std::false_type {};
template <class T>
struct HasMend<T, std::void_t<decltype(std::declval<T&>().Mend(std::declval<RecordMends&>()))>> : std::true_type {};

// The record's mends, none for a type without Mend.
template <class T>
RecordMends MendRecord(T& record, std::function<engine::Json(const std::string&)> other = {}) {
    RecordMends mends;
    mends.other = std::move(other);
    if constexpr (HasMend<T>::value) record.Mend(mends);
    return mends;
}

// While an import checks its records, where Mend finds the file's other records.
struct ImportContext {
    static inline std::function<engine::Json(const std::string&)> records;
};

// Whether every value of `given` reads back as itself in `written`; when not
// (a fraction in an integer field, a 1 in a bool field, a member the nested
// record does not have), `why` names the field and the value.
bool ValuesKept(const engine::Json& written, const engine::Json& given, std::string& why);

// Reads `data` into `record` strictly: not an object, a field of the wrong
// type or out of its range, a value the field would not keep as it is, a field
// the record does not have, or a value the game cannot use (see RecordMends)
// are errors ("<context>: field \"f\": why"). Answers the record as written back.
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
    engine::Json written = engine::WriteFields(record);
    std::string why;
    if (!ValuesKept(written, data, why)) {
        errors.push_back(context + ": " + why);
        return std::nullopt;
    }
    const RecordMends mends = MendRecord(record, ImportContext::records);
    for (const auto& note : mends.Notes()) errors.push_back(context + ": " + note);
    if (!errors.empty()) return std::nullopt;
    return written;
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
// A record of type T kept under KEY, outside the store-all.
#define STORED_RECORD(KEY, T)                                                                              \
    static const bool AUTOSAVE_CONCAT(sStoredRecord_, __COUNTER__) = [] {                                  \
        ::game::AutoSave::RegisterStored(KEY, [](const ::engine::Json& data, std::vector<std::string>& errors) { \
            T record;                                                                                      \
            return ::game::CheckRecord(data, record, std::string("key \"") + (KEY) + "\"", errors);        \
        });                                                                                                \
        return true;                                                                                       \
    }()
