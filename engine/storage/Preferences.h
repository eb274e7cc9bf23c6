#pragma once
// Typed preferences: an int, a float or a text under a UTF-8 key, kept in
// "prefs.db" of the writable folder. A key holds one type at a time; reading
// it as another type gives the default.
//
// Values are read from memory and every change is written through at once as
// its own transaction. A change the file refused is logged, kept in memory
// and written again by the next Save.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/storage/Database.h"

namespace engine {

class PrefsStore {
public:
    PrefsStore();

    bool OpenFile(const std::filesystem::path& file);
    // Reads `file` as it stands, leaving it and its folder alone (see
    // Database::OpenCopy); false with `error` when it is not a readable store.
    bool OpenCopy(const std::filesystem::path& file, std::string& error);
    void OpenMemory();
    // Writes pending changes, then closes; the store stays usable in memory.
    void Close();
    const std::string& FileName() const { return mDb.Name(); }

    void SetInt(const std::string& key, int32_t value);
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float def = 0) const;
    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& def = "") const;
    bool HasKey(const std::string& key) const;
    std::vector<std::string> Keys() const;  // sorted
    // The stored value with its own type (a number or a text), none when absent.
    std::optional<Json> GetValue(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes any change the file refused before, then makes everything
    // written so far durable on disk.
    void Save();

    // Told of every value set (its key and value), in any store, until set
    // to none: a script run checks what the game itself stores.
    using SetWatch = std::function<void(const std::string& key, const Json& value)>;
    static void Watch(SetWatch watch);

private:
    using Value = std::variant<int32_t, float, std::string>;
    void Set(const std::string& key, Value value);
    void Load();
    // Brings the file in line with memory for one key.
    void WriteKey(const std::string& key);
    bool Flush();

    Database mDb;
    std::map<std::string, Value> mValues;
    std::set<std::string> mPending;  // keys whose file row differs from memory
    bool mClearPending = false;
};

// What the game calls: the preferences of the current writable folder
// (opened by Storage::Open); an in-memory store before that.
class Preferences {
public:
    static PrefsStore& Current();

    static void SetInt(const std::string& key, int32_t value) { Current().SetInt(key, value); }
    static int32_t GetInt(const std::string& key, int32_t def = 0) { return Current().GetInt(key, def); }
    static void SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
    static float GetFloat(const std::string& key, float def = 0) { return Current().GetFloat(key, def); }
    static void SetString(const std::string& key, const std::string& value) { Current().SetString(key, value); }
    static std::string GetString(const std::string& key, const std::string& def = "") {
        return Current().GetString(key, def);
    }
    static bool HasKey(const std::string& key) { return Current().HasKey(key); }
    static void DeleteKey(const std::string& key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static void Save() { Current().Save(); }
};

}  // namespace engine
