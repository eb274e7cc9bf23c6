#pragma once
// The save store: records as JSON under string keys, kept in "save.db" of the
// writable folder. Each write is one transaction; a batch makes many writes
// one transaction, so a store-all lands completely or not at all.
//
// Failures of the file throw StorageError naming the file and the key; the
// stored data is left as it was.

#include <cstdint>
#include <filesystem>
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
    void OpenMemory();
    // An open batch is rolled back (and logged), then the store is emptied
    // into memory.
    void Close();
    const std::string& FileName() const { return mDb.Name(); }

    bool HasKey(const std::string& key);
    std::optional<Json> LoadJson(const std::string& key);
    void StoreJson(const std::string& key, const Json& value);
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

private:
    void EndBatch(bool commit);

    Database mDb;
    int mDepth = 0;
    uint64_t mEpoch = 0;  // bumped on every open, so stale batches know
};

}  // namespace engine
