#pragma once
// The save store: records as JSON under string keys, kept in "save.db" of the
// writable folder. Each write is one transaction; a batch makes many writes
// one transaction, so a store-all lands completely or not at all.
//
// Failures of the file throw StorageError naming the file and the key; the
// stored data is left as it was.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/storage/Database.h"

namespace engine {

class SaveStore {
public:
    SaveStore();

    bool OpenFile(const std::filesystem::path& file);
    // Reads `file` as it stands, leaving it and its folder alone (see
    // Database::OpenCopy); false with `error` when it is not a readable store.
    bool OpenCopy(const std::filesystem::path& file, std::string& error);
    void OpenMemory();
    // An open batch is rolled back (and logged), then the store is emptied
    // into memory.
    void Close();
    const std::string& FileName() const { return mDb.Name(); }

    bool HasKey(const std::string& key);
    std::optional<Json> LoadJson(const std::string& key);
    void StoreJson(const std::string& key, const Json& value);
    // Stores `text` as it stands (a record's JSON text).
    void StoreText(const std::string& key, const std::string& text);
    void DeleteKey(const std::string& key);
    std::vector<std::string> Keys();  // sorted

    // Reads the stored fields into `obj`; fields the record lacks keep their
    // values. False when the key is missing. Bad fields are logged.
    template <class T>
    bool Load(const std::string& key, T& obj) {
        std::optional<Json> data = LoadJson(key);
        if (!data) return false;
        const std::string context = FileName() + ": key \"" + key + "\"";
        if (!data->is_object()) {
            Log::Error(context + ": the record is not a JSON object; nothing was read");
            return true;
        }
        for (const auto& line : ReadFields(*data, obj, context)) Log::Error(line);
        return true;
    }

    // Reads the record under `key` into `obj`, refusing stored text that is not
    // a record of T: not JSON, not an object, a field of the wrong type or out
    // of its range. Then `reason` says why and `obj` may be partly read.
    // Failures of the file itself still throw StorageError.
    enum class Read { Loaded, Missing, Unreadable };
    template <class T>
    Read LoadRecord(const std::string& key, T& obj, std::string& reason) {
        std::optional<std::string> text = LoadText(key);
        if (!text) return Read::Missing;
        Json data;
        try {
            data = Json::parse(*text);
        } catch (const Json::exception& e) {
            reason = std::string("the stored record is not valid JSON: ") + e.what();
            return Read::Unreadable;
        }
        if (!data.is_object()) {
            reason = "the stored record is not a JSON object";
            return Read::Unreadable;
        }
        auto errors = ReadFields(data, obj);
        if (errors.empty()) return Read::Loaded;
        reason = errors.front();
        for (size_t i = 1; i < errors.size(); ++i) reason += "; " + errors[i];
        return Read::Unreadable;
    }
    // The stored text under `key`, as it stands; none when the key is missing.
    std::optional<std::string> LoadText(const std::string& key);
    // Copies the stored text of `key` to a key of its own,
    // "<key>.unreadable-<YYYYMMDD-HHMMSS>" (with "-N" when that is taken, so an
    // earlier copy is never overwritten); returns the new key.
    std::string KeepAside(const std::string& key);
    // What KeepAside puts between the key and the time.
    static constexpr const char* kKeptAside = ".unreadable-";

    template <class T>
    void Store(const std::string& key, T& obj) {
        StoreJson(key, WriteFields(obj));
    }

    // Batches nest; only the outermost commit reaches the file.
    void BeginBatch();
    void CommitBatch();
    void RollbackBatch();
    bool InBatch() const { return mDepth > 0; }

    // Rolls back unless committed, so an exception midway stores nothing.
    class Batch {
    public:
        explicit Batch(SaveStore& store = SaveStore::Current());
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();
        void Commit();
        void Rollback();

    private:
        SaveStore& mStore;
        uint64_t mEpoch;
        int mDepth;
        bool mDone = false;
    };

    // The store of the current writable folder (opened by Storage::Open);
    // an in-memory store before that.
    static SaveStore& Current();

    // Told of every record written (its key and JSON), in any store, until
    // set to none: a script run checks what the game itself stores.
    using StoreWatch = std::function<void(SaveStore& store, const std::string& key, const Json& value)>;
    static void Watch(StoreWatch watch);

private:
    void EndBatch(bool commit);

    Database mDb;
    int mDepth = 0;
    uint64_t mEpoch = 0;  // bumped on every open, so stale batches know
};

}  // namespace engine
