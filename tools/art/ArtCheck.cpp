/*
 * Gathers the sprite and mesh names that a data folder refers to and reports those absent from the
 * given sets. CollectAskedNames lists and sorts the files, then sends JSON through WalkJson and
 * tables through ReadTable, and derives further names from file paths and table rows. Names go
 * through Ask into maps that remember the first file asking. JSON that does not parse is noted in
 * errors and the walk goes on; CheckArt turns those notes and the missing names into report lines.
 */
#include "tools/art/ArtCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tools {

namespace fs = std::filesystem;

namespace {

// The generic form uses forward slashes on every platform, which the prefix tests in
// CollectAskedNames depend on.
std::string Rel(const fs::path& file, const fs::path& root) { return fs::relative(file, root).generic_string(); }

bool EndsWith(const std::string& s, const std::string& end) {
    // The length test comes first because the unsigned subtraction would wrap for a string shorter
    // than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

void Ask(std::map<std::string, std::string>& into, const std::string& name, const std::string& file) {
    // emplace leaves an existing entry alone, so the first file to ask stays on record. Empty
    // names count as no request.
    if (!name.empty()) into.emplace(name, file);
}

// The stored fields of every component, at any depth of the object tree.
void WalkJson(const nlohmann::json& j, const fs::path& file, const fs::path& root, AskedNames& out) {
    if (j.is_array()) {
        for (auto& v : j) WalkJson(v, file, root, out);
        return;
    }
    if (!j.is_object()) return;
    const std::string where = Rel(file, root);
    for (auto& [key, v] : j.items()) {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            // The length test keeps a key that is just "Sp" from matching; at least one character
            // must precede the suffix.
            if (key == "sprite" || (EndsWith(key, "Sp") && key.size() > 2)) Ask(out.sprites, s, where);
            // A mesh file beside the data (the tile kit's) or among the
            // resources is a file, not a name the art must give.
            if (key == "mesh" && !s.empty() && !EndsWith(s, ".json") && !EndsWith(s, ".obj") &&
                !fs::exists(root / "resources" / (s + ".json")))
                Ask(out.meshes, s.rfind("Meshes/", 0) == 0 ? s.substr(7) : s, where);
        } else if (key == "sps" && v.is_array()) {
            // Entries that are not strings are skipped, and the list is not searched any deeper.
            for (auto& e : v)
                if (e.is_string()) Ask(out.sprites, e.get<std::string>(), where);
        } else {
            // Numbers, booleans and nulls also land here and return at once, being neither array
            // nor object.
            WalkJson(v, file, root, out);
        }
    }
}

// A plain "|*|" table: rows of named cells (the header's "label/name" keys).
std::vector<std::map<std::string, std::string>> ReadTable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // A UTF-8 byte order mark would otherwise become part of the first column's key, and lookups
    // of that column would fail.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The file is read in binary mode, so Windows line endings leave a carriage return that
        // would stick to the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        // Empty cells are kept so that columns stay aligned: "a|*||*|b" gives "a", "" and "b". A
        // line without a separator gives one cell.
        for (size_t at = 0;;) {
            size_t next = line.find("|*|", at);
            cells.push_back(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
            if (next == std::string::npos) break;
            at = next + 3;
        }
        rows.push_back(std::move(cells));
    }
    std::vector<std::map<std::string, std::string>> out;
    if (rows.empty()) return out;
    std::vector<std::string> keys;
    // Keeps what follows the first slash, so "Level/bestLevel" becomes "bestLevel"; a header
    // without a slash is used whole.
    for (auto& h : rows[0]) keys.push_back(h.substr(h.find('/') == std::string::npos ? 0 : h.find('/') + 1));
    for (size_t r = 1; r < rows.size(); ++r) {
        std::map<std::string, std::string> row;
        // A short row simply lacks its trailing keys, which is why callers test for a column
        // before reading it. Cells beyond the header are dropped.
        for (size_t c = 0; c < keys.size() && c < rows[r].size(); ++c) row[keys[c]] = rows[r][c];
        out.push_back(std::move(row));
    }
    return out;
}

// The folder the game puts before a table's icon names (empty: the name is the path).
std::string IconFolder(const std::string& tableName) {
    // The month's sign-in (read by nothing yet) shares the seven days' pictures.
    if (tableName == "SignConfig" || tableName == "MonthSignConfig") return "Prefabs/QmtTemp/Sign/Sprites/";
    if (tableName == "BuyPropConfig") return "Prefabs/QmtTemp/BuyDamiond/";
    return "";
}

// Gives the fallback when the text does not start with a number or the number overflows. Trailing
// text is ignored, so "12a" gives 12.
int ToInt(const std::string& s, int fallback) {
    try {
        return std::stoi(s);
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

AskedNames CollectAskedNames(const fs::path& data) {
    AskedNames out;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(data, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    // A failed step ends the listing, but the files found up to then are still examined below.
    if (ec) out.errors.push_back(data.string() + ": " + ec.message());
    // Directory order is unspecified; sorting makes the file named beside a missing name the same
    // on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        // The prefix tests and the cuts below work on this relative path. "resources/" has 10
        // characters and ".sprite.json" 12, so "resources/UI/a.sprite.json" asks for sprite
        // "UI/a".
        const std::string rel = Rel(f, data);
        if (rel.rfind("art/", 0) == 0) continue;  // the catalogues themselves
        // A sprite asset is shown under its resource path, which code builds
        // from table values (icon + level), so each one asks for that name.
        if (rel.rfind("resources/", 0) == 0 && EndsWith(rel, ".sprite.json"))
            Ask(out.sprites, rel.substr(10, rel.size() - 10 - 12), rel);
        if (f.extension() == ".json") {
            std::ifstream in(f, std::ios::binary);
            try {
                WalkJson(nlohmann::json::parse(in), f, data, out);
            } catch (const std::exception& e) {
                out.errors.push_back(rel + ": " + e.what());
            }
            // Stands outside the try block, so a monster prefab that does not parse still asks for
            // its mesh. "Rat.prefab.json" gives "Monster/Rat"; subfolders are not part of the
            // name.
            if (rel.rfind("resources/Prefabs/Monster/", 0) == 0 && EndsWith(rel, ".prefab.json")) {
                std::string name = f.filename().string();
                Ask(out.meshes, "Monster/" + name.substr(0, name.size() - 12), rel);
            }
        } else if (f.extension() == ".txt" && rel.rfind("tables/", 0) == 0 && f.filename() != "CMakeLists.txt") {
            const auto table = ReadTable(f);
            const std::string tableName = f.stem().string();
            for (const auto& row : table) {
                if (auto icon = row.find("icon"); icon != row.end() && !icon->second.empty())
                    Ask(out.sprites, IconFolder(tableName) + icon->second, rel);
                auto model = row.find("prefabName");
                // A model name counts only in a table that has a bestLevel column as well.
                if (model != row.end() && !model->second.empty() && row.count("bestLevel")) {
                    const bool floor = tableName == "FloorBuildingConfig";
                    const std::string kind = "Build/" + std::string(floor ? "floor_" : "") + model->second;
                    const int best = floor ? 0 : ToInt(row.at("bestLevel"), 0);
                    // The top level is included: a bestLevel of 2 asks for levels 0, 1 and 2.
                    // Unreadable text counts as 0 and so asks for level 0 alone; a floor also asks
                    // only for level 0.
                    for (int l = 0; l <= best; ++l) Ask(out.meshes, kind + "/" + std::to_string(l), rel);
                }
                if (tableName == "SpacemanConfig" && row.count("id")) {
                    // Ids count from 0 and picture names from 1, so id 0 gives "Role/Role_1". An
                    // id that is not a number gives 0.
                    const std::string n = std::to_string(ToInt(row.at("id"), -1) + 1);
                    Ask(out.meshes, "Role/Role_" + n, rel);
                    // The spacemen's dialogs build their pictures' names from the row.
                    Ask(out.sprites, "UIImg/Role/juese_" + n, rel);
                    Ask(out.sprites, "UIImg/Role/juese_touxiang" + n, rel);
                    if (auto sex = row.find("sex"); sex != row.end())
                        Ask(out.sprites, ToInt(sex->second, 0) == 0 ? "UIImg/Role/tu_xingbie_nan" : "UIImg/Role/tu_xingbie_nv",
                            rel);
                    if (auto q = row.find("quality"); q != row.end()) {
                        static const char* const kQuality[] = {"UIImg/Role/tu_putong", "UIImg/Role/tu_gaoji",
                                                               "UIImg/Role/tu_teji"};
                        const int at = ToInt(q->second, -1);
                        // A quality outside 0..2, or one that is not a number, asks for nothing.
                        if (at >= 0 && at < 3) Ask(out.sprites, kQuality[at], rel);
                    }
                }
            }
        }
    }
    return out;
}

// Works in one direction: names in the sets that no data asks for are not reported. Unreadable
// files come first, then sprites and meshes in name order, since the maps are sorted.
ArtReport CheckArt(const AskedNames& asked, const std::set<std::string>& sprites, const std::set<std::string>& meshes) {
    ArtReport r;
    for (const auto& e : asked.errors) r.lines.push_back("unreadable: " + e);
    for (const auto& [name, file] : asked.sprites)
        if (!sprites.count(name)) r.lines.push_back("missing sprite \"" + name + "\" (asked by " + file + ")");
    for (const auto& [name, file] : asked.meshes)
        if (!meshes.count(name)) r.lines.push_back("missing mesh \"" + name + "\" (asked by " + file + ")");
    return r;
}

}  // namespace tools
