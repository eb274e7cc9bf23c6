/*
 * Opens and closes the two stores as a pair. Open first closes whatever was open, makes the
 * folder, opens both databases, then records the folder and whether either store failed. IsOpen,
 * Unsaved and Folder only read that record, which Close resets.
 */
#include "engine/storage/Storage.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"

namespace engine {
namespace {

std::filesystem::path& OpenFolder() {
    static std::filesystem::path folder;
    return folder;
}

bool gUnsaved = false;

}  // namespace

bool Storage::Open(const std::filesystem::path& writableFolder) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(writableFolder, ec);
    // Logged but not returned: the two store opens below decide the result.
    if (ec)
        Log::Error("Storage: cannot create the folder \"" + writableFolder.string() + "\": " + ec.message());
    bool prefs = Preferences::Current().OpenFile(writableFolder / "prefs.db");
    bool save = SaveStore::Current().OpenFile(writableFolder / "save.db");
    // Recorded even when a store failed, so IsOpen and Unsaved can both be true.
    OpenFolder() = writableFolder;
    gUnsaved = !prefs || !save;
    return prefs && save;
}

void Storage::Close() {
    Preferences::Current().Close();
    SaveStore::Current().Close();
    OpenFolder().clear();
    gUnsaved = false;
}

bool Storage::IsOpen() { return !OpenFolder().empty(); }

bool Storage::Unsaved() { return gUnsaved; }

const std::filesystem::path& Storage::Folder() { return OpenFolder(); }

}  // namespace engine
