#pragma once
// A thin owner of one SQLite connection, shared by the preferences and the
// save store. Keys and values only ever reach SQL as bound parameters.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A store could not read or write; the message names the file and the key.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt, std::string name) : mDb(db), mStmt(stmt), mName(std::move(name)) {}
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1, as in SQL.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, double value);

    // True while a row is available; false once done. Throws StorageError.
    bool Step();
    // Steps a statement that returns no rows.
    void Run();

    int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT...
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    [[noreturn]] void Fail(const char* what) const;

    sqlite3* mDb = nullptr;
    sqlite3_stmt* mStmt = nullptr;
    std::string mName;
};

class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Opens (or creates) `file` in WAL mode and runs `schema`. A file that is
    // not a readable store is logged, moved aside next to itself as
    // "<name>.corrupt-<time>" and replaced by a fresh one. When no file can be
    // used at all, an in-memory store keeps the run going and false is
    // returned.
    // `table`, when given, is the store's own table: an existing file that
    // holds data but not that table (dropped, or another program's file) is
    // not a readable store.
    bool OpenFile(const std::filesystem::path& file, const std::string& schema, const std::string& table = {});
    // Reads `file` into memory, changing nothing at it or beside it (no log
    // replayed, nothing moved aside): false, with `error` saying why, when it
    // is not a readable store; the store is then empty, in memory. Writes
    // stay in memory.
    bool OpenCopy(const std::filesystem::path& file, const std::string& schema, const std::string& table,
                  std::string& error);
    // `name` labels the store in messages.
    void OpenMemory(const std::string& schema, const std::string& name = ":memory:");
    void Close();

    bool IsOpen() const { return mDb != nullptr; }
    bool OnDisk() const { return mOnDisk; }
    // The file's path, or ":memory:"; starts every error message.
    const std::string& Name() const { return mName; }

    void Exec(const char* sql);
    Statement Prepare(const char* sql);
    [[noreturn]] void Fail(const std::string& what) const;

private:
    enum class Attempt { Ok, Unusable, Failed };
    Attempt TryOpen(const std::filesystem::path& file, const std::string& schema, std::string& error);

    sqlite3* mDb = nullptr;
    std::string mName = ":memory:";
    bool mOnDisk = false;
};

// The local time as "YYYYMMDD-HHMMSS", for the names of copies kept aside.
std::string TimeStamp();

// Moves `file` (and its "-wal" and "-shm" companions) to an unused
// "<name>.corrupt-<time>" beside it; returns the new path, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine
