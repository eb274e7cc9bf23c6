/*
 * Turns plain table text into enciphered resources and back, and prints what the validator finds.
 * Enciphering one file goes through a chain: pick the table by file name, read, normalise line
 * ends, encrypt, load the result into a fresh table object, and write only if that load succeeds.
 * The folder command runs this chain once per table and counts refusals. Both directions use the
 * same config key, and messages go to the streams the caller passes in, while the return value is
 * the exit status.
 */
#include "tools/tables/TableTool.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigError.h"
#include "game/core/StringEncrypt.h"
#include "tools/tables/TableValidator.h"

namespace tools {

namespace {

bool ReadAll(const std::filesystem::path& path, std::string& text, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "station-tables: cannot read " << path.string() << "\n";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Writes through a temporary file so a failed run never leaves half a table.
bool WriteAll(const std::filesystem::path& path, const std::string& text, std::ostream& err) {
    // The result of creating the directories isn't tested here: if it failed, opening the
    // temporary file below fails too and is reported there.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    auto tmp = path;
    // Appends to the whole name, so x.bytes becomes x.bytes.tmp in the same directory and the
    // rename stays within one folder.
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            err << "station-tables: cannot write " << tmp.string() << "\n";
            return false;
        }
    }
    // The inner block has closed the stream by now, so the text is flushed before the file takes
    // its final name.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        err << "station-tables: cannot write " << path.string() << ": " << ec.message() << "\n";
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// The catalogue's table read from Config/<name>, or null.
std::shared_ptr<game::ConfigTableBase> TableNamed(const std::string& name) {
    // Builds a new set of tables on each call, so a load into the returned one starts from no
    // earlier file's rows. The returned shared pointer keeps that table alive after the set is
    // gone.
    for (auto& table : game::CreateAllConfigTables())
        if (table->FileName() == name) return table;
    return nullptr;
}

// Loads the enciphered text as the game will: false (and the reason in `err`)
// when the game's load would stop on it. The lines the load logs are shown.
bool GameLoads(game::ConfigTableBase& table, const std::string& cipher, const std::filesystem::path& plain,
               std::ostream& err) {
    // Empties the shared log first, so the lines printed below come from this load alone; warnings
    // are shown even when the load succeeds.
    engine::Log::ClearLines();
    bool ok = true;
    try {
        table.LoadResourceText(cipher);
    } catch (const game::ConfigError& e) {
        err << "station-tables: " << plain.string() << ": the game cannot load it, so it is not enciphered: " << e.what()
            << "\n";
        ok = false;
    }
    for (const auto& line : engine::Log::Lines())
        if (line.level >= engine::LogLevel::Warn) err << "station-tables: " << plain.string() << ": " << line.text << "\n";
    engine::Log::ClearLines();
    return ok;
}

}  // namespace

std::string TableLineEnds(const std::string& text) {
    // Rows end with CR LF and the last row with none: a line end after it
    // would be a row keyed by the empty text.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Only an LF without a CR before it is expanded, so text that already has CR LF passes
        // unchanged: "a\nb\r\n" becomes "a\r\nb\r\n", and the trim below leaves "a\r\nb".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += "\r\n";
        else out.push_back(text[i]);
    }
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
    return out;
}

int EncipherFile(const std::filesystem::path& plain, const std::filesystem::path& out, std::ostream& err) {
    // The game reads the resource by its name: the output's, as the folder
    // command writes it, else the plain file's.
    auto table = TableNamed(out.stem().string());
    if (!table) table = TableNamed(plain.stem().string());
    if (!table) {
        err << "station-tables: neither " << out.filename().string() << " nor " << plain.filename().string()
            << " names a table of the game, so no load would read it\n";
        return 1;
    }
    std::string text;
    if (!ReadAll(plain, text, err)) return 1;
    text = TableLineEnds(text);
    auto cipher = game::StringEncrypt::TryEncryptDES(text, game::StringEncrypt::ConfigKey());
    if (!cipher) {
        err << "station-tables: cannot encipher " << plain.string() << "\n";
        return 1;
    }
    // Must come before the write: a refused table leaves any existing output file as it was.
    if (!GameLoads(*table, *cipher, plain, err)) return 1;
    return WriteAll(out, *cipher, err) ? 0 : 1;
}

int EncipherFolder(const std::filesystem::path& folder, const std::filesystem::path& outFolder, std::ostream& log,
                   std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        err << "station-tables: no folder " << folder.string() << "\n";
        return 1;
    }
    std::vector<std::filesystem::path> tables;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".txt" && e.path().filename() != "CMakeLists.txt")
            tables.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the messages come out the same on each
    // run.
    std::sort(tables.begin(), tables.end());
    size_t refused = 0;
    for (const auto& t : tables) {
        auto out = outFolder / (t.stem().string() + ".bytes");
        // A refusal doesn't stop the loop. With five tables and one refused, the log says 4
        // enciphered and 1 refused, and the status is 1.
        if (EncipherFile(t, out, err) != 0) ++refused;
    }
    log << "station-tables: enciphered " << tables.size() - refused << " tables into " << outFolder.string();
    if (refused) log << "; refused " << refused;
    log << "\n";
    return refused ? 1 : 0;
}

int DecipherFile(const std::filesystem::path& in, bool raw, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadAll(in, text, err)) return 1;
    auto plain = game::StringEncrypt::TryDecryptDES(text, game::StringEncrypt::ConfigKey());
    if (!plain) {
        err << "station-tables: " << in.string() << " does not decipher with the build's table key\n";
        return 1;
    }
    if (raw) {
        out << *plain;
        return 0;
    }
    std::string shown;
    shown.reserve(plain->size());
    for (size_t i = 0; i < plain->size(); ++i) {
        char c = (*plain)[i];
        if (c == '\r') {
            shown.push_back('\n');
            // Skips the LF of a CR LF pair, so both CR LF and a lone CR show as one line break.
            if (i + 1 < plain->size() && (*plain)[i + 1] == '\n') ++i;
        } else {
            shown.push_back(c);
        }
    }
    out << shown;
    // The stored text has no line end after its last row, so one is added for display;
    // TableLineEnds takes it off again when the text is enciphered.
    if (!shown.empty() && shown.back() != '\n') out << "\n";
    return 0;
}

int ValidateFolder(const std::filesystem::path& folder, std::ostream& out, const std::filesystem::path& levels) {
    TableValidator validator(folder);
    auto findings = validator.Run();
    // These findings are appended after Run has sorted its own, so they print last.
    if (!levels.empty())
        for (auto& f : CheckLevelTemplates(levels)) findings.push_back(std::move(f));
    for (const auto& f : findings) out << FormatFinding(f) << "\n";
    out << "station-tables: " << findings.size() << " finding(s) in " << folder.string() << "\n";
    return findings.empty() ? 0 : 1;
}

}  // namespace tools
