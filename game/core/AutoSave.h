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
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"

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

    // The declared domains of each stored key, for the tests and the notes.
    struct Domains {
        // The domains met in a record read from the data (a default record
        // for null); an empty list shows its entries' domains once.
        std::function<std::vector<engine::DomainProbe>(const engine::Json&)> list;
        // The notes of a load's mends of the data, which becomes the mended record.
        std::function<std::vector<std::string>(engine::Json&)> mend;
    };
    static std::map<std::string, Domains> AllDomains();
    static void RegisterDomains(std::string key, Domains domains);
};

// Values a stored record's type allows but the game cannot use. Each field's
// own domain is declared beside it (engine/core/FieldDomain.h); a record type
// with `void Mend(RecordMends&)` looks at what needs the record as a whole,
// sets each such value to one the game can use and notes it here: the load
// logs each note and stores the mended record, an import refuses the record
// with the same words.
class RecordMends {
public:
    // Field `field` held `value`, which the game cannot use (`why`); the
    // record now holds `now` instead.
    void Add(const std::string& field, const std::string& value, const std::string& why, const std::string& now) {
        mNotes.push_back("field \"" + field + "\": " + value + " " + why + "; " + now);
    }
    void AddNote(std::string note) { mNotes.push_back(std::move(note)); }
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

// The record's mends: the declared domains first (each field's own), then the record's Mend
// (what needs the record as a whole).
template <class T>
RecordMends MendRecord(T& record, std::function<engine::Json(const std::string&)> other = {}) {
    RecordMends mends;
    mends.other = std::move(other);
    engine::MendSink sink;
    engine::MendFields(record, sink);
    for (auto& note : sink.notes) mends.AddNote(std::move(note));
    if constexpr (HasMend<T>::value) record.Mend(mends);
    return mends;
}

// Logs each mend of a loaded record once (store file, key, note) and stores
// the mended record.
template <class T>
void StoreMended(engine::SaveStore& store, const std::string& key, T& record) {
    const RecordMends mends = MendRecord(record, [&store](const std::string& other) {
        return store.LoadJson(other).value_or(engine::Json());
    });
    for (const auto& note : mends.Notes()) engine::Log::Warn(store.FileName() + ": key \"" + key + "\": " + note);
    if (!mends.Empty()) store.Store(key, record);
}

// Loads a record kept under a key of its own, mended as the store-all's are.
template <class T>
void LoadStoredRecord(engine::SaveStore& store, const std::string& key, T& record) {
    store.Load(key, record);
    StoreMended(store, key, record);
}

// While an import checks its records, where Mend finds the file's other
// records, and where the fields an import fills with defaults are named.
struct ImportContext {
    static inline std::function<engine::Json(const std::string&)> records;
    static inline std::vector<std::string>* defaults = nullptr;
    // A preference of the file, or null.
    static inline std::function<engine::Json(const std::string&)> preference;
};

// The fields of `written` that `given` leaves out, each as a line "field
// \"f\": missing; ..."; those of `identifying` (shapes as "list[].id") go
// to `refused` instead: an entry without them is no entry of the game.
void MissingFields(const engine::Json& written, const engine::Json& given, const std::vector<std::string>& identifying,
                   std::vector<std::string>& filled, std::vector<std::string>& refused);

template <class T>
std::vector<engine::DomainProbe> ListDomains(T& record) {
    std::vector<engine::DomainProbe> probes;
    engine::MendSink sink;
    sink.probes = &probes;
    engine::MendFields(record, sink);
    return probes;
}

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
    {
        std::vector<std::string> identifying, filled, refused;
        for (const auto& probe : ListDomains(record))
            if (probe.identifies) identifying.push_back(probe.shape);
        MissingFields(written, data, identifying, filled, refused);
        for (auto& line : refused) errors.push_back(context + ": " + line);
        if (ImportContext::defaults)
            for (auto& line : filled) ImportContext::defaults->push_back(context + ": " + line);
        if (!errors.empty()) return std::nullopt;
    }
    const RecordMends mends = MendRecord(record, ImportContext::records);
    for (const auto& note : mends.Notes()) errors.push_back(context + ": " + note);
    if (!errors.empty()) return std::nullopt;
    return written;
}

template <class T>
AutoSave::Domains DomainsOf() {
    return {[](const engine::Json& data) {
                T record;
                if (!data.is_null()) engine::ReadFields(data, record);
                return ListDomains(record);
            },
            [](engine::Json& data) {
                T record;
                engine::ReadFields(data, record);
                RecordMends mends = MendRecord(record, ImportContext::records);
                data = engine::WriteFields(record);
                return mends.Notes();
            }};
}

template <class T>
struct AutoSaveRegistrar {
    AutoSaveRegistrar() {
        AutoSave::RegisterDomains(T::Key(), DomainsOf<T>());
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
        ::game::AutoSave::RegisterDomains(KEY, ::game::DomainsOf<T>());                                   \
        ::game::AutoSave::RegisterStored(KEY, [](const ::engine::Json& data, std::vector<std::string>& errors) { \
            T record;                                                                                      \
            return ::game::CheckRecord(data, record, std::string("key \"") + (KEY) + "\"", errors);        \
        });                                                                                                \
        return true;                                                                                       \
    }()
