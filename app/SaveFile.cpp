/*
 * Turns a save folder, with its stores save.db and prefs.db, into one JSON document and builds a
 * new folder from such a document. Import goes through a fixed path: the folder is resolved and
 * tested, the document's shape is looked at, the config tables are loaded, the records and
 * preferences are checked, and WriteFolder runs last. The checks depend on process-wide state, the
 * ConfigManager instance and the ImportContext callbacks, which must be set before the first
 * record check and are dropped when the import returns. Failures travel up as a false or empty
 * result with the reason in `error`, and SaveCommand turns them into exit codes.
 */
#include "app/SaveFile.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "app/SaveLock.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"
#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"
#include "game/core/PreferenceDomains.h"

namespace app {

using engine::Json;
namespace fs = std::filesystem;

namespace {

// A missing folder passes as well as an empty one. The folder test has to come before is_empty,
// which for a plain file tells whether its size is zero, so a zero-byte file would otherwise pass
// as an empty folder.
bool EmptyOrMissing(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return true;
    if (!fs::is_directory(dir, ec)) {
        error = dir.string() + " exists and is not a folder";
        return false;
    }
    if (!fs::is_empty(dir, ec)) {
        error = dir.string() + " is not empty: a prepared save goes into a new folder";
        return false;
    }
    return true;
}

// Expects a `dir` that ResolveFolder and EmptyOrMissing have passed. The records are written in
// the order given, and an existing folder at `dir` is touched only once both stores are closed.
bool WriteFolder(const fs::path& dir, const std::vector<std::pair<std::string, Json>>& records,
                 const Json& prefs, std::string& error) {
    // Built beside the target and moved into place at the end, so a failure
    // midway leaves no half-made save behind.
    std::error_code ec;
    // A bare name such as "new" has no parent path, so the current folder stands in for it.
    fs::path parent = dir.has_parent_path() ? dir.parent_path() : fs::path(".");
    fs::create_directories(parent, ec);
    // For /saves/new the pattern is /saves/.new.import-XXXXXX. Having the same parent keeps both
    // folders on one file system, which the rename below needs. mkdtemp replaces the six X in the
    // string itself, so afterwards `pattern` holds the real name.
    std::string pattern = (parent / ("." + dir.filename().string() + ".import-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a folder beside " + dir.string();
        return false;
    }
    const fs::path work = pattern;
    try {
        engine::SaveStore store;
        if (!store.OpenFile(work / "save.db")) throw engine::StorageError("cannot create " + (work / "save.db").string());
        engine::SaveStore::Batch batch(store);
        for (const auto& [key, value] : records) store.StoreJson(key, value);
        batch.Commit();
        store.Close();
        engine::PrefsStore p;
        if (!p.OpenFile(work / "prefs.db")) throw engine::StorageError("cannot create " + (work / "prefs.db").string());
        // The spelling in the document picks the stored type: "3" in quotes becomes a string, 3 an
        // int and 3.0 a float. The integer test must come before the float branch, which takes
        // whatever is left.
        for (const auto& [key, value] : prefs.items()) {
            if (value.is_string()) p.SetString(key, value.get<std::string>());
            else if (value.is_number_integer()) p.SetInt(key, value.get<int32_t>());
            else p.SetFloat(key, value.get<float>());
        }
        p.Close();
        // fs::remove deletes a folder only while it is empty. If something was put in since the
        // check, the folder stays, the rename onto it fails, and that error is the one reported.
        if (fs::exists(dir, ec)) fs::remove(dir, ec);
        fs::rename(work, dir, ec);
        if (ec) throw engine::StorageError("cannot move the new save to " + dir.string() + ": " + ec.message());
    } catch (const std::exception& e) {
        error = e.what();
        fs::remove_all(work, ec);
        return false;
    }
    return true;
}

}  // namespace

// The two stores are not equal here: without a readable save.db there is no export, while a
// missing or unreadable prefs.db just leaves "preferences" empty. An exception from either store
// ends up in `error`.
std::optional<Json> ExportSave(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(dir / "save.db", ec)) {
        error = dir.string() + " holds no save store (save.db)";
        return std::nullopt;
    }
    Json records = Json::object();
    Json prefs = Json::object();
    try {
        // Read as it stands: the game's own open would move a damaged store
        // aside, and an export must leave the folder as it found it.
        engine::SaveStore store;
        std::string why;
        if (!store.OpenCopy(dir / "save.db", why))
            throw engine::StorageError((dir / "save.db").string() + " is not a readable store (" + why +
                                       "); nothing is exported and the folder is left as it is");
        for (const auto& key : store.Keys()) {
            std::string text = store.LoadText(key).value_or("");
            try {
                records[key] = Json::parse(text);
            } catch (const Json::exception& e) {
                // Exported as its text, which import refuses by its key: the
                // rest of the save can still be carried over once it is removed.
                std::cerr << "station save export: warning: " << store.FileName() << ": key \"" << key
                          << "\": the stored record is not valid JSON (" << e.what() << "); it is written as its text\n";
                records[key] = Json(std::move(text));
            }
        }
        store.Close();
        // symlink_status does not follow a link, so a link whose target is gone still counts as
        // present and goes on to OpenCopy instead of being passed over in silence.
        if (fs::exists(fs::symlink_status(dir / "prefs.db", ec))) {
            // Unreadable, the game would start them afresh: the save itself still carries over.
            engine::PrefsStore p;
            std::string why;
            if (!p.OpenCopy(dir / "prefs.db", why))
                std::cerr << "station save export: warning: " << (dir / "prefs.db").string()
                          << " is not a readable store (" << why << "); no preference is exported\n";
            // Dereferencing without a test relies on GetValue having a value for a key that Keys
            // has just listed.
            for (const auto& key : p.Keys()) prefs[key] = *p.GetValue(key);
            p.Close();
        }
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    Json doc = Json::object();
    doc["records"] = std::move(records);
    doc["preferences"] = std::move(prefs);
    return doc;
}

fs::path ResolveFolder(const fs::path& given, std::string& error) {
    std::error_code ec;
    // weakly_canonical resolves the part of the path that exists, links included, and tidies the
    // rest as text, so the folder need not exist yet.
    fs::path dir = fs::weakly_canonical(fs::absolute(given, ec), ec);
    if (ec) {
        error = "cannot resolve the folder " + given.string() + ": " + ec.message();
        return {};
    }
    // A path that ends in a slash has an empty file name: "/saves/new/" becomes "/saves/new".
    // WriteFolder builds its temporary name from that last part.
    if (dir.filename().empty()) dir = dir.parent_path();
    return dir;
}

// A problem with the folder, the document's shape or the tables returns at once. Errors in records
// and preferences are gathered instead, so one run names them together.
bool ImportSave(const Json& doc, const fs::path& given, std::string& error, const fs::path& installDir,
                std::vector<std::string>* notes) {
    const fs::path dir = ResolveFolder(given, error);
    if (dir.empty()) return false;
    // Asked before the emptiness test, because a folder in use holds the lock file and would
    // otherwise be reported as not empty. The assignment also clears `error` when the folder is
    // free.
    if (error = SaveLock::InUse(dir); !error.empty()) return false;
    if (!EmptyOrMissing(dir, error)) return false;
    if (!doc.is_object()) {
        error = "a prepared save is a JSON object with \"records\" and \"preferences\"";
        return false;
    }
    // Without this a misspelt "record" would be ignored, "records" would take its empty default,
    // and an import without records would pass.
    for (const auto& [name, value] : doc.items())
        if (name != "records" && name != "preferences") {
            error = "unknown key \"" + name + "\" at the top (expected \"records\" and \"preferences\")";
            return false;
        }
    const Json records = doc.value("records", Json::object());
    const Json prefs = doc.value("preferences", Json::object());
    if (!records.is_object() || !prefs.is_object()) {
        error = "\"records\" and \"preferences\" must be JSON objects";
        return false;
    }
    // Some values are sound only against the tables (a building's levels,
    // the districts): the records are checked against those of the install folder.
    engine::Resources::SetInstallFolder(installDir);
    // Dropped first so that TryInstance loads the tables of the folder just set instead of handing
    // back an instance made earlier. An import therefore must not run while something in this
    // process still uses the old instance.
    game::ConfigManager::DestroyInstance();
    if (!game::ConfigManager::TryInstance()) {
        error = "the records are checked against the config tables of " + installDir.string() +
                ", which do not load: " + (engine::Log::Lines().empty() ? std::string("see the log") : engine::Log::Lines().back().text);
        return false;
    }
    // A record's check may look at the file's other records (the making
    // seats of the user record, say).
    game::ImportContext::records = [&records](const std::string& key) {
        // The contains test is needed: on a const JSON object, operator[] with a missing key is
        // undefined behaviour. An absent record reads as null.
        return records.contains(key) ? records[key] : Json();
    };
    std::vector<std::string> defaults;
    game::ImportContext::defaults = &defaults;
    game::ImportContext::preference = [&prefs](const std::string& key) {
        return prefs.contains(key) ? prefs[key] : Json();
    };
    // The callbacks and the defaults pointer refer to locals of this call, so they must be gone on
    // each way out. `reset` is declared after those locals and so is destroyed before them.
    struct Reset {
        ~Reset() {
            game::ImportContext::defaults = nullptr;
            game::ImportContext::preference = nullptr;
            game::ImportContext::records = nullptr;
            game::ConfigManager::DestroyInstance();
        }
    } reset;
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, Json>> written;
    const auto known = game::AutoSave::Stored();
    for (const auto& [key, value] : records.items()) {
        auto it = known.find(key);
        // Matches a stored key followed by the kept-aside mark, whatever comes after the mark. It
        // is tested before the unknown-key case, which would catch the same key with a less
        // helpful message.
        if (const size_t aside = key.find(engine::SaveStore::kKeptAside); aside != std::string::npos && known.count(key.substr(0, aside))) {
            errors.push_back("key \"" + key + "\": a record the game kept aside as unreadable; remove it from the file to "
                             "import the rest");
            continue;
        }
        if (it == known.end()) {
            errors.push_back("key \"" + key + "\": the game stores no record under this key");
            continue;
        }
        // What gets written is the record the checker returns, not the value from the document.
        if (auto record = it->second(value, errors)) written.emplace_back(key, std::move(*record));
    }
    // Preferences are only checked here. WriteFolder later takes them from the document as they
    // came.
    for (const auto& [key, value] : prefs.items())
        for (auto& line : game::PreferenceErrors(key, value)) errors.push_back(std::move(line));
    // Named even when the file is refused for something else.
    if (notes) *notes = std::move(defaults);
    if (!errors.empty()) {
        error = errors.front();
        for (size_t i = 1; i < errors.size(); ++i) error += "\n" + errors[i];
        return false;
    }
    return WriteFolder(dir, written, prefs, error);
}

bool ImportSaveFile(const fs::path& file, const fs::path& dir, std::string& error, const fs::path& installDir) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json doc;
    try {
        doc = Json::parse(text.str());
    } catch (const Json::exception& e) {
        error = file.string() + ": not valid JSON: " + e.what();
        return false;
    }
    std::vector<std::string> notes;
    const bool imported = ImportSave(doc, dir, error, installDir, &notes);
    // Printed before the result is looked at, so the fields left out are named for a refused file
    // too.
    for (const auto& note : notes) std::cerr << file.string() << ": " << note << "\n";
    if (!imported) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

std::string SaveText(const Json& doc) { return doc.dump(2) + "\n"; }

// When `given` is false, `saveDir` is overwritten, and it keeps the new path even if the import
// then fails.
bool FreshSaveFrom(const fs::path& file, fs::path& saveDir, bool given, std::string& error, const fs::path& installDir) {
    if (!given) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "station-save-XXXXXX").string();
        // `ec` is tested first: when no temporary folder is found the path is empty, and mkdtemp
        // would make the folder in the current one.
        if (ec || !mkdtemp(pattern.data())) {
            error = "cannot make a fresh save folder in the temporary folder";
            return false;
        }
        // mkdtemp has already made this folder. Being empty it passes the import's check, and
        // WriteFolder replaces it.
        saveDir = pattern;
    }
    if (!ImportSaveFile(file, saveDir, error, installDir)) return false;
    std::cerr << "station: a fresh copy of " << file.string() << " in " << saveDir.string() << "\n";
    return true;
}

int SaveCommand(const std::string& dir, const std::string& file, bool isExport, const fs::path& installDir) {
    std::string error;
    if (!isExport) {
        // ImportSave makes the same test, but its failure would come back as 1. Asking here first
        // is what gives a busy folder its own code, 2.
        if (std::string busy = SaveLock::InUse(dir); !busy.empty()) {
            std::cerr << "station save import: " << busy << "\n";
            return 2;
        }
        if (!ImportSaveFile(file, dir, error, installDir)) {
            std::cerr << "station save import: " << error << "\n";
            return 1;
        }
        return 0;
    }
    auto doc = ExportSave(dir, error);
    if (!doc) {
        std::cerr << "station save export: " << error << "\n";
        return 1;
    }
    const std::string text = SaveText(*doc);
    if (file.empty()) {
        std::cout << text;
        return std::cout.good() ? 0 : 1;
    }
    // Written beside the target and renamed, so a reader never sees half a file.
    const fs::path out = file;
    // The process id keeps two exports to one target from writing into the same temporary file.
    const fs::path tmp = out.string() + ".tmp-" + std::to_string(getpid());
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << text;
        // Closed before the test because buffered text may reach the disk only now; a full disk
        // would otherwise go unnoticed.
        f.close();
        if (!f) {
            std::cerr << "station save export: cannot write " << tmp.string() << "\n";
            std::error_code ec;
            fs::remove(tmp, ec);
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        std::cerr << "station save export: cannot write " << out.string() << ": " << ec.message() << "\n";
        // Comes after the message, since this call overwrites `ec`.
        fs::remove(tmp, ec);
        return 1;
    }
    return 0;
}

}  // namespace app
