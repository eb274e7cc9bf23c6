#include "engine/storage/Database.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

// ---------------------------------------------------------------- Statement

Statement::Statement(Statement&& other) noexcept
    : mDb(other.mDb), mStmt(other.mStmt), mName(std::move(other.mName)) {
    other.mStmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(mStmt);
        mDb = other.mDb;
        mStmt = other.mStmt;
        mName = std::move(other.mName);
        other.mStmt = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(mStmt); }

void Statement::Fail(const char* what) const {
    throw StorageError(mName + ": " + what + ": " + sqlite3_errmsg(mDb));
}

Statement& Statement::Bind(int index, std::string_view text) {
    // Transient: SQLite keeps its own copy, so temporaries are safe to bind.
    if (sqlite3_bind_text64(mStmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        Fail("cannot bind a value");
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(mStmt, index, value) != SQLITE_OK) Fail("cannot bind a value");
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (sqlite3_bind_double(mStmt, index, value) != SQLITE_OK) Fail("cannot bind a value");
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail("query failed");
}

void Statement::Run() {
    while (Step()) {
    }
}

int Statement::ColumnType(int column) const { return sqlite3_column_type(mStmt, column); }
int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(mStmt, column); }
double Statement::ColumnDouble(int column) const { return sqlite3_column_double(mStmt, column); }

std::string Statement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mStmt, column));
    int size = sqlite3_column_bytes(mStmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// ----------------------------------------------------------------- Database

namespace {

// Failures that say nothing about the file's contents: the file is left alone.
bool Transient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT: return true;
        default: return false;
    }
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

fs::path MoveAside(const fs::path& file, std::string& error) {
    const std::string stamp = file.string() + ".corrupt-" + TimeStamp();
    fs::path target;
    // Never overwrite an earlier copy: two failures in one second get a number.
    for (int n = 1; n < 1000; ++n) {
        fs::path candidate = n == 1 ? stamp : stamp + "-" + std::to_string(n);
        if (!Exists(candidate) && !Exists(candidate.string() + "-wal") && !Exists(candidate.string() + "-shm")) {
            target = candidate;
            break;
        }
    }
    if (target.empty()) {
        error = "no free name for a copy beside it";
        return {};
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = "cannot rename it: " + ec.message();
        return {};
    }
    // The write-ahead log belongs to the old file; left in place it would be
    // replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path from = file.string() + suffix;
        if (!Exists(from)) continue;
        fs::rename(from, target.string() + suffix, ec);
        if (ec) {
            error = "cannot rename " + from.string() + ": " + ec.message();
            return {};
        }
    }
    return target;
}

Database::~Database() { Close(); }

void Database::Close() {
    if (mDb) sqlite3_close_v2(mDb);
    mDb = nullptr;
    mName = ":memory:";
    mOnDisk = false;
}

void Database::Fail(const std::string& what) const {
    throw StorageError(mName + ": " + what + ": " + (mDb ? sqlite3_errmsg(mDb) : "not open"));
}

void Database::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(mDb);
        sqlite3_free(message);
        throw StorageError(mName + ": " + text);
    }
}

Statement Database::Prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(mDb, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail("cannot prepare a query");
    return Statement(mDb, stmt, mName);
}

Database::Attempt Database::TryOpen(const fs::path& file, const std::string& schema, std::string& error) {
    const bool existed = Exists(file);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        return existed && !Transient(code) ? Attempt::Unusable : Attempt::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    // Another instance holding the file must not make this one hang.
    sqlite3_busy_timeout(db, 2000);

    // In WAL mode NORMAL keeps every commit atomic through a killed process or
    // a power cut; a power cut may only drop the latest commits, back to an
    // earlier whole state. Checkpoints (Save, Close) make everything durable.
    // A new file holds nothing a power cut could lose yet: it is turned to WAL
    // and given its tables without the syncs (six of them, with the folder's)
    // that would make that empty state durable.
    const char* modes = existed ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                                : "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;";
    if ((rc = sqlite3_exec(db, modes, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

    // A damaged page deep in the file would otherwise surface only when some
    // record is read; checking now lets the whole file be set aside intact.
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        sqlite3_close_v2(db);
        error = "integrity check failed: " + verdict;
        return existed ? Attempt::Unusable : Attempt::Failed;
    }
    if ((rc = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    // SQLite opens a file it may not write for reading only, and then every
    // store would fail one by one.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        error = "the file is read-only";
        return Attempt::Failed;
    }
    if (!existed && (rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);

    mDb = db;
    mName = file.string();
    mOnDisk = true;
    return Attempt::Ok;
}

namespace {

// Judges an existing file on a read-only connection. One that may write would
// replay or checkpoint the write-ahead log into a damaged file when it closes
// and delete the log, so the copy kept aside would lose its last commits.
// The first column of a one-row query as text ("" when there is no row).
std::string QueryText(sqlite3* db, const char* sql, const std::string& bind = {}) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        if (!bind.empty()) sqlite3_bind_text(st, 1, bind.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return out;
}

bool ReadOnlyProbeFindsItUnusable(const fs::path& file, const std::string& table, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string verdict;
    bool tableGone = false;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
        sqlite3_finalize(check);
        // A file of pages without the store's table once held a store (or is
        // another program's): starting it afresh would lose it unseen.
        if (rc == SQLITE_ROW && verdict == "ok" && !table.empty())
            tableGone = QueryText(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", table).empty() &&
                        QueryText(db, "PRAGMA page_count") != "0" && !QueryText(db, "PRAGMA page_count").empty();
    }
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    if (rc == SQLITE_ROW) {
        if (tableGone) {
            error = "it has no table \"" + table + "\"";
            return true;
        }
        if (verdict == "ok") return false;
        error = "integrity check failed: " + verdict;
        return true;
    }
    // A read-only connection may be refused for reasons of its own (a log it
    // cannot recover without writing): the ordinary open then decides.
    if (Transient(rc) || (rc & 0xff) == SQLITE_CANTOPEN) return false;
    error = message;
    return true;
}

// What is at `file` and cannot be a store without being opened: anything but
// a plain file (a folder, a named pipe, which would block the open), or a
// file of no bytes whose log holds nothing either (a store is never empty).
bool NotAStoreFile(const fs::path& file, std::string& error) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) return false;
    if (!fs::is_regular_file(st)) {
        error = std::string("it is not a regular file but ") +
                (fs::is_directory(st) ? "a folder" : fs::is_fifo(st) ? "a named pipe" : fs::is_socket(st) ? "a socket"
                 : fs::is_character_file(st) || fs::is_block_file(st) ? "a device" : "something else");
        return true;
    }
    const fs::path wal = file.string() + "-wal";
    if (fs::file_size(file, ec) == 0 && !ec && (!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0)) {
        error = "it is empty (0 bytes)";
        return true;
    }
    return false;
}

bool CopyFrom(sqlite3* into, const std::string& name, int flags, std::string* error = nullptr) {
    sqlite3* from = nullptr;
    bool copied = false;
    int rc = sqlite3_open_v2(name.c_str(), &from, SQLITE_OPEN_READONLY | flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(from, 2000);
        if (sqlite3_backup* b = sqlite3_backup_init(into, "main", from, "main")) {
            rc = sqlite3_backup_step(b, -1);
            const int finished = sqlite3_backup_finish(b);
            copied = rc == SQLITE_DONE && finished == SQLITE_OK;
            if (rc == SQLITE_DONE) rc = finished;
        } else {
            rc = sqlite3_errcode(into);
        }
    }
    // A failed step keeps its error in the code, not on either connection.
    if (!copied && error) *error = sqlite3_errstr(rc);
    sqlite3_close_v2(from);
    return copied;
}

// The file as a URI that SQLite reads as it stands: no lock, no log, and no
// file made beside it.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool LogHoldsCommits(const fs::path& file) {
    std::error_code ec;
    const fs::path wal = file.string() + "-wal";
    return fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
}

// Copies what `file` holds into the in-memory store `into`, read only.
bool CopyInto(sqlite3* into, const fs::path& file) {
    if (CopyFrom(into, file.string(), 0)) return true;
    // In a folder it may not write, SQLite cannot make the shared-memory file
    // of a store in WAL mode; with no log to read, the file alone is all.
    if (LogHoldsCommits(file)) return false;
    return CopyFrom(into, ImmutableUri(file), SQLITE_OPEN_URI);
}

}  // namespace

bool Database::OpenFile(const fs::path& file, const std::string& schema, const std::string& table) {
    Close();
    std::string error;
    Attempt a = Exists(file) && (NotAStoreFile(file, error) || ReadOnlyProbeFindsItUnusable(file, table, error))
                    ? Attempt::Unusable
                    : TryOpen(file, schema, error);
    if (a == Attempt::Unusable) {
        std::string moveError;
        fs::path aside = MoveAside(file, moveError);
        if (aside.empty()) {
            Log::Error("Storage: \"" + file.string() + "\" is not a readable store (" + error +
                       ") and could not be moved aside (" + moveError + "); it is left untouched");
        } else {
            Log::Error("Storage: \"" + file.string() + "\" is not a readable store (" + error +
                       "); moved it to \"" + aside.string() + "\" and started a fresh store");
            a = TryOpen(file, schema, error);
        }
    }
    if (a == Attempt::Ok) return true;
    OpenMemory(schema, file.string() + " (in memory)");
    // A file that can be read but not written (read-only, or in a read-only
    // folder) still holds the player's game: the run plays on from a copy.
    bool copied = a == Attempt::Failed && Exists(file) && mDb && CopyInto(mDb, file);
    try {
        if (copied) Exec(schema.c_str());
    } catch (const StorageError&) {
        // Not the store's own shape after all: an empty one, as for a folder.
        OpenMemory(schema, file.string() + " (in memory)");
        copied = false;
    }
    Log::Error("Storage: cannot open \"" + file.string() + "\" (" + error +
               "); this run keeps that store in memory only" + (copied ? ", starting from what the file holds," : "") +
               " and nothing of it will be saved");
    return false;
}

bool Database::OpenCopy(const fs::path& file, const std::string& schema, const std::string& table, std::string& error) {
    Close();
    if (!Exists(file)) {
        error = "it does not exist";
        return false;
    }
    if (NotAStoreFile(file, error)) return false;
    OpenMemory(schema, file.string());
    if (!mDb) {
        error = "no memory to read it into";
        return false;
    }
    // A read-only connection would still make the log's companions beside a
    // store that has none: with nothing in the log, the file alone is read.
    std::string reason;
    const bool copied = LogHoldsCommits(file) ? CopyFrom(mDb, file.string(), 0, &reason)
                                              : CopyFrom(mDb, ImmutableUri(file), SQLITE_OPEN_URI, &reason);
    std::string verdict = copied ? QueryText(mDb, "PRAGMA quick_check") : "";
    if (!copied) error = reason;
    else if (verdict != "ok") error = "integrity check failed: " + verdict;
    else if (!table.empty() && QueryText(mDb, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", table).empty() &&
             QueryText(mDb, "PRAGMA page_count") != "0")
        error = "it has no table \"" + table + "\"";
    else {
        try {
            Exec(schema.c_str());
            return true;
        } catch (const StorageError& e) {
            error = e.what();
        }
    }
    OpenMemory(schema, file.string());
    return false;
}

void Database::OpenMemory(const std::string& schema, const std::string& name) {
    Close();
    mName = name;
    if (sqlite3_open_v2(":memory:", &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // Only possible when out of memory; nothing sensible is left to do.
        Log::Error(std::string("Storage: cannot open an in-memory store: ") + sqlite3_errmsg(mDb));
        sqlite3_close_v2(mDb);
        mDb = nullptr;
        return;
    }
    sqlite3_extended_result_codes(mDb, 1);
    Exec(schema.c_str());
}

}  // namespace engine
