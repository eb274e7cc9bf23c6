#pragma once
// The commands of station-tables: encipher plain tables into the resources the
// game reads, decipher them for a person, and check the plain tables.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace tools {

// The table's own line ends: LF or CR LF in, CR LF between rows out, none
// after the last (so a deciphered and edited text enciphers as it was).
std::string TableLineEnds(const std::string& text);
// Each returns the process exit status and writes its messages to `out` and `err`.
// EncipherFile takes the plain text's lines through TableLineEnds and loads
// the result with the game's table load, as the table the output's name (else
// the plain file's) names; what would stop that load is refused, naming the
// table, line and cell, and nothing is written.
int EncipherFile(const std::filesystem::path& plain, const std::filesystem::path& out, std::ostream& err);
// Every *.txt of `folder` to `<outFolder>/<name>.bytes`; 1 when any is refused.
int EncipherFolder(const std::filesystem::path& folder, const std::filesystem::path& outFolder, std::ostream& log,
                   std::ostream& err);
// Prints the plain text of an enciphered table; `raw` keeps its CR LF line ends.
int DecipherFile(const std::filesystem::path& in, bool raw, std::ostream& out, std::ostream& err);
// Prints every finding of the tables of `folder` (plain <name>.txt or
// enciphered <name>.bytes); 1 when there is any. With `levels`, the level
// templates of that folder are checked too.
int ValidateFolder(const std::filesystem::path& folder, std::ostream& out, const std::filesystem::path& levels = {});

}  // namespace tools
