/*
 * Checks a folder of tables and gathers everything wrong as findings instead of stopping at the
 * first. Run creates the catalogue's tables, then CheckFile reads each one, checks its raw bytes,
 * loads it, and checks header and keys. Only after all tables are loaded do the rule sets run,
 * since a rule may look into another table. Line numbers tie the steps together: 0 stands for the
 * whole file, 1 for the header, and data row r is line r + 2.
 */
#include "tools/tables/TableValidator.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "game/config/ConfigError.h"
#include "tools/tables/TableTool.h"

namespace tools {

std::string FormatFinding(const Finding& f) {
    std::string out = f.file + ":" + std::to_string(f.line) + ": [" + f.rule + "] ";
    if (f.line >= 2) out += "key \"" + f.key + "\": ";
    return out + f.message;
}

TableValidator::TableValidator(std::filesystem::path folder) : mFolder(std::move(folder)) {}

std::string TableValidator::FileOf(uint32_t typeId) const {
    auto it = mTables.find(typeId);
    if (it == mTables.end()) return "?";
    if (!it->second.path.empty()) return it->second.path.string();
    // Used while no path has been set for the entry yet; the plain name is then assumed.
    return (mFolder / (std::string(it->second.table->FileName()) + ".txt")).string();
}

void TableValidator::AddFor(uint32_t typeId, int32_t line, std::string rule, std::string message) {
    std::string key;
    auto it = mTables.find(typeId);
    if (it != mTables.end() && line >= 2) {
        const auto& datas = it->second.table->datas;
        if (static_cast<size_t>(line - 2) < datas.size() && !datas[static_cast<size_t>(line - 2)].empty())
            key = datas[static_cast<size_t>(line - 2)][0];
    }
    mFindings.push_back({FileOf(typeId), line, std::move(key), std::move(rule), std::move(message)});
}

std::vector<Finding> TableValidator::Run() {
    // Dropping the old tables and findings lets Run be called again without mixing in earlier
    // results.
    mFindings.clear();
    mTables.clear();
    std::set<std::string> known;
    for (auto& table : game::CreateAllConfigTables()) {
        known.insert(std::string(table->FileName()) + ".txt");
        known.insert(std::string(table->FileName()) + ".bytes");
        // The id and names are read before the table is moved into the map, as the pointer is
        // empty afterwards.
        uint32_t id = table->TypeID();
        mTables[id].table = std::move(table);
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(mFolder, ec)) {
        mFindings.push_back({mFolder.string(), 0, "", "missing-folder", "no table folder here"});
        return mFindings;
    }
    for (auto& [id, entry] : mTables) CheckFile(entry);
    for (const auto& e : std::filesystem::directory_iterator(mFolder, ec)) {
        std::string name = e.path().filename().string();
        const bool tableFile = e.path().extension() == ".txt" || e.path().extension() == ".bytes";
        if (tableFile && name != "CMakeLists.txt" && !known.count(name))
            mFindings.push_back({e.path().string(), 0, "", "unknown-table", "not a table of the catalogue"});
    }

    CheckStationTables(*this);
    CheckFeatureTables(*this);
    CheckProgressTables(*this);

    // Stable, so findings on the same file and line keep the order in which the checks made them.
    std::stable_sort(mFindings.begin(), mFindings.end(), [](const Finding& a, const Finding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return mFindings;
}

void TableValidator::CheckFile(Entry& entry) {
    const auto& table = *entry.table;
    // A plain table is checked as encipher writes it (so the LF text that
    // decipher shows passes); an enciphered one as the game deciphers it.
    const auto plainPath = mFolder / (std::string(table.FileName()) + ".txt");
    const auto cipherPath = mFolder / (std::string(table.FileName()) + ".bytes");
    std::error_code ec;
    // The plain file wins when both exist. When neither does, the plain path is chosen, the open
    // below fails, and the table is reported as missing.
    const bool enciphered = !std::filesystem::exists(plainPath, ec) && std::filesystem::exists(cipherPath, ec);
    entry.path = enciphered ? cipherPath : plainPath;
    std::ifstream in(entry.path, std::ios::binary);
    if (!in) {
        entry.path = plainPath;
        AddFor(table.TypeID(), 0, "missing-table", std::string("the table ") + table.ClassName() + " has no file here");
        return;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    if (enciphered) {
        bool storedPlain = false;
        try {
            bytes = table.ResourcePlainText(bytes, storedPlain);
        } catch (const game::ConfigError& e) {
            AddFor(table.TypeID(), 0, "decipher", e.what());
            return;
        }
        // Reported, but the checks go on with the text that was stored.
        if (storedPlain)
            AddFor(table.TypeID(), 0, "decipher", "the resource is plain text, not enciphered: the game reads it with an error line");
    } else {
        bytes = TableLineEnds(bytes);
    }
    // Runs on the text before the load, because the load removes lone LFs and they could no longer
    // be counted.
    CheckBytes(entry, bytes);

    game::LoadIssues issues;
    entry.table->LoadPlainText(bytes, &issues);
    // Turned into findings after the load, so AddFor can find the key of each row.
    for (auto& issue : issues.items) AddFor(table.TypeID(), issue.line, issue.rule, issue.message);
    entry.usable = !table.heads.empty();
    // Without a header there are no columns to match, so header and key checks are skipped.
    if (!entry.usable) return;
    CheckHeader(entry);
    CheckKeys(entry);
}

void TableValidator::CheckBytes(const Entry& entry, const std::string& bytes) {
    uint32_t id = entry.table->TypeID();
    int32_t line = 1;
    int32_t loneLf = 0;
    int32_t firstLoneLf = 0;
    bool badUtf8 = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') ++line;
        if (c == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            if (loneLf++ == 0) firstLoneLf = line;
        }
        if (c >= 0x80 && !badUtf8) {
            // The lead byte tells how many continuation bytes follow: 0xE4 needs two. A stray
            // continuation byte gives 0 and fails, as does a sequence cut off by the end of the
            // text. Only the first bad place is reported.
            size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
            bool ok = extra > 0 && i + extra < bytes.size();
            for (size_t k = 1; ok && k <= extra; ++k) ok = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
            if (!ok) {
                badUtf8 = true;
                AddFor(id, line, "utf8", "the text is not valid UTF-8 here");
            } else {
                // The skipped bytes all have the top bit set, so no CR or LF is missed.
                i += extra;
            }
        }
    }
    if (loneLf > 0) {
        AddFor(id, firstLoneLf, "line-ends",
               std::to_string(loneLf) + " line end(s) are LF alone; lines end with CR LF (or CR), LF is removed");
    }
}

void TableValidator::CheckHeader(const Entry& entry) {
    const auto& table = *entry.table;
    const auto& fields = table.Fields();
    // Maps each field to the first column that names it, or -1. A repeat doesn't overwrite the
    // entry, so a third column of the same name is also reported against the first.
    std::vector<int32_t> columnOf(fields.size(), -1);
    for (size_t c = 0; c < table.heads.size(); ++c) {
        const std::string& name = table.heads[c].second;
        int32_t f = game::FindField(fields, name);
        std::string col = "column " + std::to_string(c + 1);
        if (f < 0) {
            AddFor(table.TypeID(), 1, "header-field", col + " names \"" + name + "\", which is no field of the row record");
            continue;
        }
        if (columnOf[static_cast<size_t>(f)] >= 0) {
            AddFor(table.TypeID(), 1, "header-duplicate",
                   col + " names \"" + fields[static_cast<size_t>(f)].name + "\" again (column " +
                       std::to_string(columnOf[static_cast<size_t>(f)] + 1) + "); the later column wins");
            continue;
        }
        columnOf[static_cast<size_t>(f)] = static_cast<int32_t>(c);
    }
    // Also true when the key field has no column at all (-1); that header gets this finding and
    // the missing-field one below.
    if (columnOf[0] != 0) {
        AddFor(table.TypeID(), 1, "key-column", "column 1 must be the key field \"" + fields[0].name + "\"");
    }
    for (size_t f = 0; f < fields.size(); ++f) {
        if (columnOf[f] < 0)
            AddFor(table.TypeID(), 1, "header-missing-field", "no column for the field \"" + fields[f].name + "\"");
    }
}

namespace {
// Accepts only the text a number prints as, since lookups compare text: "0", "7" and "-5" pass,
// while "", "-", "+5", "007" and "-0" don't.
bool PlainDecimal(const std::string& s) {
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i == s.size()) return false;
    if (s[i] == '0' && s.size() - i > 1) return false;
    if (s == "-0") return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
}  // namespace

void TableValidator::CheckKeys(Entry& entry) {
    const auto& table = *entry.table;
    bool intKey = table.Fields()[0].kind == game::CellKind::Int;
    std::unordered_map<std::string, int32_t> firstLine;
    for (size_t r = 0; r < table.datas.size(); ++r) {
        const auto& cells = table.datas[r];
        int32_t line = static_cast<int32_t>(r) + 2;
        if (cells.size() > table.heads.size()) continue;  // reported as too long, and not loaded
        const std::string& key = cells[0];
        if (cells.size() == 1 && key.empty()) {
            AddFor(table.TypeID(), line, "empty-row", game::ConfigTableBase::kEmptyRow);
        } else if (key.empty()) {
            AddFor(table.TypeID(), line, "key", "the row has no key in column 1");
        } else if (intKey && !PlainDecimal(key)) {
            AddFor(table.TypeID(), line, "key-text",
                   "key \"" + key + "\" is not plain decimal; readers look rows up by the number's decimal text");
        }
        // emplace keeps the first line seen for a key, so each later repeat names that one. Empty
        // keys take part too: a second empty row gets both its own finding and this one.
        auto [it, fresh] = firstLine.emplace(key, line);
        if (!fresh) {
            AddFor(table.TypeID(), line, "unique-keys", game::ConfigTableBase::KeyAgain(key, it->second));
            continue;
        }
        entry.keptLines.push_back(line);
    }
}

}  // namespace tools
