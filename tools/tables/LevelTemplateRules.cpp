// The level templates' rules: the level's readers take the targets, the
// star count and the map's length from the template's LevelData.

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/core/Fields.h"
#include "tools/tables/TableValidator.h"

namespace tools {

namespace {

// The star kinds a level may place; each scanned one counts towards starCount.
const std::set<std::string> kStarClasses = {"BaseStar", "AntNestStar", "BeeStar", "BlackSoilStar", "BlueStar", "DarkStar",
                                            "DustStar", "HotStar", "PinkStar", "PlantStar", "RedRockStar", "SpiralStar"};

bool HasClass(const engine::Json& node, const std::set<std::string>& classes) {
    auto comps = node.find("components");
    if (comps == node.end() || !comps->is_array()) return false;
    return std::any_of(comps->begin(), comps->end(),
                       [&](const engine::Json& c) { return c.is_object() && classes.count(c.value("class", "")); });
}

int32_t CountStars(const engine::Json& node) {
    int32_t n = HasClass(node, kStarClasses) ? 1 : 0;
    auto children = node.find("children");
    if (children != node.end() && children->is_array())
        for (const engine::Json& child : *children) n += CountStars(child);
    return n;
}

const engine::Json* LevelDataFields(const engine::Json& root) {
    auto comps = root.find("components");
    if (comps == root.end() || !comps->is_array()) return nullptr;
    for (const engine::Json& c : *comps)
        if (c.is_object() && c.value("class", "") == "LevelData") {
            auto fields = c.find("fields");
            return fields != c.end() && fields->is_object() ? &*fields : nullptr;
        }
    return nullptr;
}

double Number(const engine::Json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

std::vector<Finding> CheckLevelTemplates(const std::filesystem::path& folder) {
    std::vector<Finding> findings;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("Level", 0) == 0 && name.ends_with(".prefab.json")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string level = file.filename().string().substr(5, file.filename().string().size() - 5 - 12);
        auto add = [&](const char* rule, const std::string& message) {
            findings.push_back({file.string(), 0, "", rule, "level " + level + ": " + message});
        };
        std::ifstream in(file);
        const engine::Json doc = engine::Json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
            add("level-template", "the file is not a template (JSON with a \"root\" object)");
            continue;
        }
        const engine::Json& root = doc["root"];
        const engine::Json* data = LevelDataFields(root);
        if (!data) {
            add("level-template", "the root has no LevelData with fields");
            continue;
        }
        auto target = data->find("levelTarget");
        const bool anyTarget = target != data->end() && target->is_object() &&
                               std::any_of(target->begin(), target->end(), [](const engine::Json& v) { return v.is_number() && v.get<double>() != 0; });
        if (!anyTarget) add("level-target", "levelTarget sets no target (every value is 0 or missing): the level has no stars to win");
        const int32_t stars = CountStars(root);
        const auto starCount = static_cast<int32_t>(Number(*data, "starCount"));
        if (starCount > stars)
            add("level-stars", "starCount is " + std::to_string(starCount) + " but only " + std::to_string(stars) +
                                   " star(s) are placed: the wormhole could never open");
        if (Number(*data, "mapLength") <= 0) add("level-map", "mapLength must be above 0 (the little map divides by it)");
    }
    return findings;
}

}  // namespace tools
