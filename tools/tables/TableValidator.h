#pragma once
// Checks the config tables of a folder against the rules their loader and
// readers rely on: plain tables (data/tables/*.txt, in the form encipher
// writes them) or enciphered ones (<name>.bytes, as the game reads them).
// Each finding names the file, the line and the rule.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/config/ConfigDatabases.h"

namespace tools {

struct Finding {
    std::string file;
    int32_t line = 0;  // 0: the whole file
    std::string key;   // the first cell of the row at `line`; empty for the header and the whole file
    std::string rule;
    std::string message;
};

// "<file>:<line>: [<rule>] key \"<key>\": <message>" (no key for the header and the whole file)
std::string FormatFinding(const Finding& finding);

class TableValidator {
public:
    explicit TableValidator(std::filesystem::path folder);

    // Reads every table of the catalogue from the folder and checks it.
    std::vector<Finding> Run();

    // --- for the rule sets ---

    // The table of class T as read from its file, or null when the file is
    // missing or its header is broken (already reported).
    template <class T>
    const T* Table() const {
        auto it = mTables.find(T::TYPE_ID);
        if (it == mTables.end() || !it->second.usable) return nullptr;
        return dynamic_cast<const T*>(it->second.table.get());
    }

    // The kept rows of T in file order with their lines; empty when unusable.
    template <class T>
    std::vector<std::pair<const typename T::RowType*, int32_t>> Rows() const {
        std::vector<std::pair<const typename T::RowType*, int32_t>> out;
        const T* table = Table<T>();
        if (!table) return out;
        const auto& lines = mTables.at(T::TYPE_ID).keptLines;
        for (size_t i = 0; i < table->listData.size(); ++i) out.emplace_back(table->listData[i].get(), lines[i]);
        return out;
    }

    template <class T>
    void Add(int32_t line, std::string rule, std::string message) {
        AddFor(T::TYPE_ID, line, std::move(rule), std::move(message));
    }
    void AddFor(uint32_t typeId, int32_t line, std::string rule, std::string message);

    std::string FileOf(uint32_t typeId) const;

private:
    struct Entry {
        std::shared_ptr<game::ConfigTableBase> table;
        bool usable = false;
        std::vector<int32_t> keptLines;
        std::filesystem::path path;  // the file read: <name>.txt, or <name>.bytes enciphered
    };

    void CheckFile(Entry& entry);
    void CheckBytes(const Entry& entry, const std::string& bytes);
    void CheckHeader(const Entry& entry);
    void CheckKeys(Entry& entry);

    std::filesystem::path mFolder;
    std::map<uint32_t, Entry> mTables;
    std::vector<Finding> mFindings;
};

// The rule sets of the table groups.
void CheckStationTables(TableValidator& v);   // buildings, spacemen, shop, architectures, tasks, sign-in
void CheckFeatureTables(TableValidator& v);   // goods, exploration, districts, exhibition, hangar
void CheckProgressTables(TableValidator& v);  // whether the game can be won: targets, gates and sources

// The level templates (Level*.prefab.json) of a folder: each has a target,
// places at least `starCount` stars, and a `mapLength` above 0. Every
// monster, placed in a level or pooled (../Monster), has an animator whose
// "die" clip calls RemoveSelf (controllers under ../../Animators), and an
// electric eel's attackTime is 2 or more.
std::vector<Finding> CheckLevelTemplates(const std::filesystem::path& folder);

}  // namespace tools
