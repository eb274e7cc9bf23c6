/*
 * Stores text and JSON records by key in an SQLite table, going to the database on each call
 * instead of keeping a copy in memory. The JSON calls are built on the text calls, and database
 * errors reach the caller as StorageError. Batches are nested savepoints: the store counts the
 * open ones in mDepth and changes mEpoch whenever it replaces the connection. A Batch notes both
 * numbers when it starts and compares them later, to tell whether its savepoint still exists and
 * is the innermost. Nested batches therefore have to end from the inside out.
 */
#include "engine/storage/SaveStore.h"

namespace engine {
namespace {

// IF NOT EXISTS accepts any table called records, whatever its columns; the SELECT fetches no rows
// but fails when key or value is missing.
const std::string kSaveSchema =
    "CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "SELECT key, value FROM records LIMIT 0;";

// Being noreturn, it lets functions that return a value end in a catch block without a return
// statement.
[[noreturn]] void WithKey(const StorageError& e, const std::string& key) {
    throw StorageError(std::string(e.what()) + " (key \"" + key + "\")");
}

}  // namespace

SaveStore::SaveStore() { mDb.OpenMemory(kSaveSchema); }

bool SaveStore::OpenFile(const std::filesystem::path& file) {
    Close();
    ++mEpoch;
    return mDb.OpenFile(file, kSaveSchema, "records");
}

bool SaveStore::OpenCopy(const std::filesystem::path& file, std::string& error) {
    Close();
    ++mEpoch;
    return mDb.OpenCopy(file, kSaveSchema, "records", error);
}

void SaveStore::OpenMemory() {
    Close();
    ++mEpoch;
    mDb.OpenMemory(kSaveSchema);
}

void SaveStore::Close() {
    if (mDepth > 0)
        Log::Error("Storage: " + mDb.Name() + ": closed inside a batch; the batch's writes were rolled back");
    // The new connection has no savepoints, so the count restarts, while the new epoch tells Batch
    // objects still alive that theirs are gone.
    mDepth = 0;
    ++mEpoch;
    // Closing the connection rolls back whatever is still uncommitted.
    mDb.OpenMemory(kSaveSchema);
}

bool SaveStore::HasKey(const std::string& key) {
    try {
        return mDb.Prepare("SELECT 1 FROM records WHERE key = ?1").Bind(1, key).Step();
    } catch (const StorageError& e) {
        WithKey(e, key);
    }
}

std::optional<std::string> SaveStore::LoadText(const std::string& key) {
    try {
        Statement st = mDb.Prepare("SELECT value FROM records WHERE key = ?1");
        st.Bind(1, key);
        if (!st.Step()) return std::nullopt;
        return st.ColumnText(0);
    } catch (const StorageError& e) {
        WithKey(e, key);
    }
}

// Copies the raw text without parsing it, so a record that is not valid JSON can be kept too. The
// original stays under its own key.
std::string SaveStore::KeepAside(const std::string& key) {
    std::optional<std::string> text = LoadText(key);
    if (!text) throw StorageError(mDb.Name() + ": key \"" + key + "\": nothing is stored to keep aside");
    const std::string stamp = key + kKeptAside + TimeStamp();
    std::string target = stamp;
    // A second copy of the same key within one second gets "-2" after the stamp, a third "-3".
    for (int n = 2; HasKey(target); ++n) target = stamp + "-" + std::to_string(n);
    try {
        // There is no ON CONFLICT clause here, so a key that is already taken raises an error and
        // is not overwritten.
        mDb.Prepare("INSERT INTO records(key, value) VALUES(?1, ?2)").Bind(1, target).Bind(2, *text).Run();
    } catch (const StorageError& e) {
        WithKey(e, target);
    }
    return target;
}

// An absent key gives an empty optional, while text that does not parse throws, so callers can
// tell the two apart.
std::optional<Json> SaveStore::LoadJson(const std::string& key) {
    std::optional<std::string> text = LoadText(key);
    if (!text) return std::nullopt;
    try {
        return Json::parse(*text);
    } catch (const Json::exception& e) {
        throw StorageError(mDb.Name() + ": key \"" + key + "\": the stored record is not valid JSON: " + e.what());
    }
}

namespace {
SaveStore::StoreWatch& WatchOfStores() {
    static SaveStore::StoreWatch watch;
    return watch;
}
}  // namespace

void SaveStore::Watch(StoreWatch watch) { WatchOfStores() = std::move(watch); }

void SaveStore::StoreJson(const std::string& key, const Json& value) {
    std::string text;
    try {
        // Converting before any SQL runs means that a value which cannot be dumped leaves the
        // stored record as it was.
        text = value.dump();
    } catch (const Json::exception& e) {
        throw StorageError(mDb.Name() + ": key \"" + key + "\": the record cannot be written as JSON: " + e.what());
    }
    StoreText(key, text);
    // Reached only when the write succeeded, though inside a batch the record can still be rolled
    // back afterwards. Direct StoreText calls do not notify the watcher.
    if (WatchOfStores()) WatchOfStores()(*this, key, value);
}

void SaveStore::StoreText(const std::string& key, const std::string& text) {
    try {
        mDb.Prepare(
               "INSERT INTO records(key, value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
            .Bind(1, key)
            .Bind(2, text)
            .Run();
    } catch (const StorageError& e) {
        WithKey(e, key);
    }
}

void SaveStore::DeleteKey(const std::string& key) {
    try {
        mDb.Prepare("DELETE FROM records WHERE key = ?1").Bind(1, key).Run();
    } catch (const StorageError& e) {
        WithKey(e, key);
    }
}

std::vector<std::string> SaveStore::Keys() {
    std::vector<std::string> keys;
    Statement st = mDb.Prepare("SELECT key FROM records ORDER BY key");
    while (st.Step()) keys.push_back(st.ColumnText(0));
    return keys;
}

// Savepoints nest where BEGIN does not; the outermost release is the commit.
void SaveStore::BeginBatch() {
    // All levels can share one name because RELEASE and ROLLBACK TO act on the newest savepoint
    // that bears it.
    mDb.Exec("SAVEPOINT batch");
    ++mDepth;
}

void SaveStore::CommitBatch() { EndBatch(true); }
void SaveStore::RollbackBatch() { EndBatch(false); }

void SaveStore::EndBatch(bool commit) {
    if (mDepth == 0) throw StorageError(mDb.Name() + ": no batch is open");
    if (!commit) {
        --mDepth;
        // ROLLBACK TO undoes the writes but leaves the savepoint open; RELEASE then removes it, so
        // the enclosing batch is innermost again.
        mDb.Exec("ROLLBACK TO batch; RELEASE batch");
        return;
    }
    try {
        mDb.Exec("RELEASE batch");
        --mDepth;
    } catch (const StorageError&) {
        if (mDepth == 1) {
            // A failed commit may leave the transaction open: drop it whole so
            // the file keeps its previous state and the store stays usable.
            mDepth = 0;
            // ROLLBACK fails if SQLite has already ended the transaction; that error is dropped so
            // the caller sees the one from the commit.
            try {
                mDb.Exec("ROLLBACK");
            } catch (const StorageError&) {
            }
        }
        throw;
    }
}

SaveStore::Batch::Batch(SaveStore& store) : mStore(store) {
    mStore.BeginBatch();
    mEpoch = mStore.mEpoch;
    // Read after BeginBatch has counted this batch, so an outermost batch holds 1 and one nested
    // in it holds 2.
    mDepth = mStore.mDepth;
}

SaveStore::Batch::~Batch() {
    // With another depth the newest savepoint is not this batch's, and a rollback here would undo
    // the wrong one.
    if (mDone || mEpoch != mStore.mEpoch || mDepth != mStore.mDepth) return;
    try {
        mStore.RollbackBatch();
    } catch (const StorageError& e) {
        // Logged and not rethrown, since an exception leaving a destructor ends the program.
        Log::Error(std::string("Storage: cannot roll back a batch: ") + e.what());
    }
}

void SaveStore::Batch::Commit() {
    if (mDone) throw StorageError(mStore.FileName() + ": the batch has already ended");
    // Checked before the depth, which after a reopen counts the batches of a different connection.
    if (mEpoch != mStore.mEpoch) {
        mDone = true;
        throw StorageError(mStore.FileName() + ": the batch was rolled back when the store was reopened");
    }
    // mDone stays false here, so the call can be repeated: an outer batch at depth 1 is refused
    // while the store is at 2 and goes through once the inner one has ended.
    if (mDepth != mStore.mDepth) throw StorageError(mStore.FileName() + ": an inner batch is still open");
    // Set before the commit so that, if it throws, the destructor does not attempt a rollback as
    // well.
    mDone = true;
    mStore.CommitBatch();
}

void SaveStore::Batch::Rollback() {
    // Unlike Commit, this does nothing when the batch has ended or the store was reopened, as its
    // writes are then settled or already undone.
    if (mDone || mEpoch != mStore.mEpoch) {
        mDone = true;
        return;
    }
    mDone = true;
    if (mDepth != mStore.mDepth) throw StorageError(mStore.FileName() + ": an inner batch is still open");
    mStore.RollbackBatch();
}

SaveStore& SaveStore::Current() {
    static SaveStore store;
    return store;
}

}  // namespace engine
