#pragma once
// The writable folder's stores: "prefs.db" (Preferences) and "save.db"
// (SaveStore). Until Open, and again after Close, both live in memory.

#include <filesystem>

namespace engine {

class Storage {
public:
    // Creates the folder when needed and makes its two stores current. False
    // when a store could not be used from disk (logged; that store then
    // lives in memory for the run).
    static bool Open(const std::filesystem::path& writableFolder);
    // Writes what is pending and returns to empty in-memory stores.
    static void Close();
    static bool IsOpen();
    // Open, but a store lives in memory for the run: nothing will be kept.
    static bool Unsaved();
    static const std::filesystem::path& Folder();  // empty when not open
};

}  // namespace engine
