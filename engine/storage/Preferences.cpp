/*
 * Keeps typed values in a map that answers the reads, with an SQLite table behind it for the next
 * run. A setter changes the map first and marks the key as pending; Flush then writes the marked
 * keys in one transaction, taking their values back from the map. When that write fails the marks
 * stay, so the next change or Save tries them again. Opening another store first closes the old
 * one, which flushes it, and then fills the map from the new database.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// The type is its own column, so a float of 3.0 never reads back as an int.
const std::string kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    "SELECT key, type, value FROM prefs LIMIT 0;";

// These numbers are stored in the type column, so changing one would make rows already on disk
// load as another type.
enum TypeCode : int64_t { kInt = 0, kFloat = 1, kString = 2 };

// Null means that the key is absent or holds another type, and the getters answer both with their
// default. The pointer leads into the map and lasts only until that entry is changed or erased.
template <class T>
const T* Find(const std::map<std::string, std::variant<int32_t, float, std::string>>& values,
              const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

PrefsStore::PrefsStore() { mDb.OpenMemory(kSchema); }

bool PrefsStore::OpenFile(const std::filesystem::path& file) {
    Close();
    bool ok = mDb.OpenFile(file, kSchema, "prefs");
    // Runs even when ok is false, because the map has to match whichever database is open now,
    // including the in-memory fallback.
    Load();
    return ok;
}

bool PrefsStore::OpenCopy(const std::filesystem::path& file, std::string& error) {
    Close();
    bool ok = mDb.OpenCopy(file, kSchema, "prefs", error);
    Load();
    return ok;
}

// Close already ends on a fresh in-memory database, so nothing more has to be opened.
void PrefsStore::OpenMemory() { Close(); }

void PrefsStore::Close() {
    // Has to come before the clearing below, since Flush needs both the marks and the values they
    // point to.
    if (!mPending.empty() || mClearPending) Flush();
    mValues.clear();
    mPending.clear();
    mClearPending = false;
    mDb.OpenMemory(kSchema);
}

void PrefsStore::Load() {
    mValues.clear();
    try {
        Statement st = mDb.Prepare("SELECT key, type, value FROM prefs");
        while (st.Step()) {
            std::string key = st.ColumnText(0);
            switch (st.ColumnInt(1)) {
                case kInt: mValues[key] = static_cast<int32_t>(st.ColumnInt(2)); break;
                case kFloat: mValues[key] = static_cast<float>(st.ColumnDouble(2)); break;
                case kString: mValues[key] = st.ColumnText(2); break;
                default:
                    Log::Warn("Storage: " + mDb.Name() + ": key \"" + key + "\" has an unknown value type " +
                              std::to_string(st.ColumnInt(1)) + "; ignored");
            }
        }
    } catch (const StorageError& e) {
        Log::Error(std::string("Storage: cannot read preferences: ") + e.what());
    }
}

// Writes the present state, not a history: a key set to 1 and then to 2 while the file refused
// writes goes out once, as 2. A marked key that memory no longer holds becomes a DELETE.
void PrefsStore::WriteKey(const std::string& key) {
    auto it = mValues.find(key);
    if (it == mValues.end()) {
        mDb.Prepare("DELETE FROM prefs WHERE key = ?1").Bind(1, key).Run();
        return;
    }
    Statement st = mDb.Prepare(
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    st.Bind(1, key);
    // The widening to int64_t picks the Bind overload; a plain int32_t would be ambiguous between
    // int64_t and double.
    if (auto* i = std::get_if<int32_t>(&it->second)) st.Bind(2, int64_t{kInt}).Bind(3, int64_t{*i});
    else if (auto* f = std::get_if<float>(&it->second)) st.Bind(2, int64_t{kFloat}).Bind(3, double{*f});
    else st.Bind(2, int64_t{kString}).Bind(3, std::get<std::string>(it->second));
    st.Run();
}

bool PrefsStore::Flush() {
    try {
        // IMMEDIATE takes the write lock at the start, so a locked database fails here, before any
        // row is touched and with nothing to roll back.
        mDb.Exec("BEGIN IMMEDIATE");
        try {
            // The clear goes first so that keys set after a refused DeleteAll survive: with "a"
            // set since then, all rows go and "a" is inserted again.
            if (mClearPending) mDb.Exec("DELETE FROM prefs");
            for (const auto& key : mPending) WriteKey(key);
            mDb.Exec("COMMIT");
        } catch (...) {
            try {
                mDb.Exec("ROLLBACK");
            } catch (const StorageError&) {
                // The failed commit may already have rolled back.
            }
            // The inner handler has finished by now, so this rethrows the first error and not the
            // one from ROLLBACK.
            throw;
        }
    } catch (const StorageError& e) {
        std::string keys;
        int shown = 0;
        for (const auto& key : mPending) {
            // With seven pending keys the message names five and ends in ", ..."; with exactly
            // five there is no ellipsis.
            if (shown++ == 5) {
                keys += ", ...";
                break;
            }
            keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
        }
        if (mClearPending) keys = keys.empty() ? "(delete all)" : "(delete all), " + keys;
        Log::Error(std::string("Storage: cannot write preferences ") + keys + ": " + e.what() +
                   "; kept in memory and written again on Save");
        return false;
    }
    mPending.clear();
    mClearPending = false;
    return true;
}

namespace {
PrefsStore::SetWatch& WatchOfSets() {
    static PrefsStore::SetWatch watch;
    return watch;
}
}  // namespace

void PrefsStore::Watch(SetWatch watch) { WatchOfSets() = std::move(watch); }

// Memory changes before the flush because WriteKey reads the value from there. The watcher is told
// even when the file refused the write, and gets the value read back from the map, as the argument
// has been moved from.
void PrefsStore::Set(const std::string& key, Value value) {
    mValues[key] = std::move(value);
    mPending.insert(key);
    Flush();
    if (WatchOfSets())
        if (auto v = GetValue(key)) WatchOfSets()(key, *v);
}

void PrefsStore::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void PrefsStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PrefsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

int32_t PrefsStore::GetInt(const std::string& key, int32_t def) const {
    const int32_t* v = Find<int32_t>(mValues, key);
    return v ? *v : def;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
    const float* v = Find<float>(mValues, key);
    return v ? *v : def;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
    const std::string* v = Find<std::string>(mValues, key);
    return v ? *v : def;
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : mValues) keys.push_back(key);
    return keys;
}

bool PrefsStore::HasKey(const std::string& key) const { return mValues.count(key) != 0; }

std::optional<Json> PrefsStore::GetValue(const std::string& key) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return std::nullopt;
    return std::visit([](const auto& v) { return Json(v); }, it->second);
}

void PrefsStore::DeleteKey(const std::string& key) {
    // A key that memory does not hold causes no write; if its deletion was refused earlier, its
    // mark is still waiting in mPending.
    if (mValues.erase(key) == 0) return;
    mPending.insert(key);
    Flush();
}

void PrefsStore::DeleteAll() {
    mValues.clear();
    // Older marks are dropped because the clear covers them; only keys changed from here on need
    // rows of their own.
    mPending.clear();
    mClearPending = true;
    Flush();
}

void PrefsStore::Save() {
    // Flush has logged its own failure, and a checkpoint would not include the refused changes.
    if ((!mPending.empty() || mClearPending) && !Flush()) return;
    if (!mDb.OnDisk()) return;
    try {
        // Commits are synced lazily; a checkpoint syncs the log and the file.
        mDb.Exec("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const StorageError& e) {
        Log::Error(std::string("Storage: cannot save preferences: ") + e.what());
    }
}

PrefsStore& Preferences::Current() {
    static PrefsStore store;
    return store;
}

}  // namespace engine
