#pragma once
// Prepared saves: a save folder as one JSON document and back.
//
//   {"records": {"AppData": {...}, ...}, "preferences": {"dateTick": "...", ...}}
//
// Keys are sorted; a record keeps the field order in which it was stored.
// Import checks every record with the field visitor of its type and the
// record's mends (values the game cannot use), and every preference's type,
// before anything is written: an unknown key, a field of the wrong type or a
// value a load would mend names the key and the field, and the folder is not made.

#include <filesystem>
#include <optional>
#include <string>

#include "app/Game.h"
#include "engine/core/Fields.h"

namespace app {

// The save of `dir`; none (with `error`) when it has no save store or a
// stored record is not JSON.
std::optional<engine::Json> ExportSave(const std::filesystem::path& dir, std::string& error);
// `given` made absolute with "." and ".." resolved, so that making it makes
// that folder only ("a/../b" is b); empty (with `error`) when it cannot be.
std::filesystem::path ResolveFolder(const std::filesystem::path& given, std::string& error);
// Writes `doc` as the save of `dir`, which must be new or empty. Values that
// are sound only against the tables are checked with those of `installDir`.
// `notes`, when given, gets a line for each field the file leaves out (it
// takes its default).
bool ImportSave(const engine::Json& doc, const std::filesystem::path& dir, std::string& error,
                const std::filesystem::path& installDir = DefaultInstallDir(),
                std::vector<std::string>* notes = nullptr);
// The same, from a file; the file is only read.
bool ImportSaveFile(const std::filesystem::path& file, const std::filesystem::path& dir, std::string& error,
                    const std::filesystem::path& installDir = DefaultInstallDir());

// For --save-from: imports `file` into `saveDir` when `given` (it must be new
// or empty), else into a fresh folder of the temporary folder, set into `saveDir`.
bool FreshSaveFrom(const std::filesystem::path& file, std::filesystem::path& saveDir, bool given, std::string& error,
                   const std::filesystem::path& installDir = DefaultInstallDir());
// `station save export DIR [--out FILE]` and `station save import FILE DIR`:
// 0 when done, 1 with the reason on standard error (2 when another game
// holds the folder).
int SaveCommand(const std::string& dir, const std::string& file, bool isExport, const std::filesystem::path& installDir);

// Text of an exported save: indented JSON with a final line end.
std::string SaveText(const engine::Json& doc);

}  // namespace app
