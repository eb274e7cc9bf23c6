// The level templates' rules: the level's readers take the targets, the
// star count and the map's length from the template's LevelData. Monsters,
// pooled or placed in a level, leave the level only through the "die" clip's
// call of RemoveSelf, so each monster's animator must have one.

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "engine/core/Fields.h"
#include "tools/tables/TableValidator.h"

namespace tools {

namespace {

// The star kinds a level may place; each scanned one counts towards starCount.
const std::set<std::string> kStarClasses = {"BaseStar", "AntNestStar", "BeeStar", "BlackSoilStar", "BlueStar", "DarkStar",
                                            "DustStar", "HotStar", "PinkStar", "PlantStar", "RedRockStar", "SpiralStar"};

// Looks at the node's own components and not at its children. A component that isn't an object is
// skipped before value is called on it, and one without a class compares as empty text.
bool HasClass(const engine::Json& node, const std::set<std::string>& classes) {
    auto comps = node.find("components");
    if (comps == node.end() || !comps->is_array()) return false;
    return std::any_of(comps->begin(), comps->end(),
                       [&](const engine::Json& c) { return c.is_object() && classes.count(c.value("class", "")); });
}

// Walks the whole tree, the node itself included. A node counts once even if it carries two star
// components: a root without a star and three children, two of them stars, gives 2.
int32_t CountStars(const engine::Json& node) {
    int32_t n = HasClass(node, kStarClasses) ? 1 : 0;
    auto children = node.find("children");
    if (children != node.end() && children->is_array())
        for (const engine::Json& child : *children) n += CountStars(child);
    return n;
}

// The result points into the given document, which must outlive it. The first LevelData decides:
// if it has no fields object the answer is null, without looking for another.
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

// The monster kinds' component classes.
const std::set<std::string> kMonsterClasses = {"StudMonster",      "TurtleMonster",      "ElectricEelMonster",
                                               "FireBrainMonster", "BoomMonster",        "SillyWaveMonster",
                                               "FleaMonster",      "MagicStarMonster",   "StartEelMonster"};

// Returns the first component of that class as a pointer into the node, or null.
const engine::Json* Component(const engine::Json& node, const std::string& cls) {
    auto comps = node.find("components");
    if (comps == node.end() || !comps->is_array()) return nullptr;
    for (const engine::Json& c : *comps)
        if (c.is_object() && c.value("class", "") == cls) return &c;
    return nullptr;
}

// Does the controller's "die" clip (the clip of the state "die") call RemoveSelf?
bool DieCallsRemoveSelf(const engine::Json& controller) {
    // Without a state named die, or with one that names no clip, the clip is looked up under this
    // name.
    std::string clip = "die";
    auto findState = [&](const engine::Json& states) {
        if (!states.is_array()) return;
        for (const engine::Json& st : states)
            if (st.is_object() && st.value("name", "") == "die") clip = st.value("clip", clip);
    };
    // States may stand directly in the controller or inside its layers, and both are read. The
    // clip name is overwritten by each match, so a layer's die state wins over a top-level one.
    if (auto it = controller.find("states"); it != controller.end()) findState(*it);
    if (auto it = controller.find("layers"); it != controller.end() && it->is_array())
        for (const engine::Json& layer : *it)
            if (layer.is_object() && layer.contains("states")) findState(layer["states"]);
    auto clips = controller.find("clips");
    if (clips == controller.end() || !clips->is_array()) return false;
    for (const engine::Json& c : *clips) {
        // From here on the name found above counts: if the die state plays a clip called explode,
        // the events of explode are searched, not those of a clip called die. The first clip with
        // that name decides.
        if (!c.is_object() || c.value("name", "") != clip) continue;
        auto events = c.find("events");
        if (events == c.end() || !events->is_array()) return false;
        return std::any_of(events->begin(), events->end(), [](const engine::Json& e) {
            return e.is_object() && e.value("function", "") == "RemoveSelf";
        });
    }
    return false;
}

// Each monster object below `node`: its animator's "die" clip must call RemoveSelf.
void CheckMonsters(const engine::Json& node, const std::string& path, const std::filesystem::path& resources,
                   const std::function<void(const std::string&)>& add) {
    // The path grows by one name per level, as in Level3/Enemies/Stud, so a finding tells which of
    // several equally named objects is meant.
    const std::string here = path.empty() ? node.value("name", "") : path + "/" + node.value("name", "");
    if (HasClass(node, kMonsterClasses)) {
        const engine::Json* animator = Component(node, "Animator");
        const engine::Json* fields = animator && animator->contains("fields") ? &(*animator)["fields"] : nullptr;
        const std::string controller = fields && fields->is_object() ? fields->value("controller", "") : "";
        std::ifstream in(resources / (controller + ".json"));
        // Failures become values instead of exceptions: no name or no file gives a null document
        // and broken JSON a discarded one. Both are caught by the second branch below, before
        // DieCallsRemoveSelf gets the document.
        const engine::Json doc = controller.empty() || !in ? engine::Json() : engine::Json::parse(in, nullptr, false);
        if (controller.empty())
            add("monster " + here + " has no Animator with a controller: its \"die\" clip cannot call RemoveSelf");
        else if (doc.is_discarded() || !doc.is_object())
            add("monster " + here + ": its animator controller " + controller + " cannot be read");
        else if (!DieCallsRemoveSelf(doc))
            add("monster " + here + ": the \"die\" clip of " + controller +
                " does not call RemoveSelf, so the monster never leaves the level");
    }
    // A tree whose graph is not shipped never runs: the object stands still.
    if (const engine::Json* tree = Component(node, "BehaviorTree")) {
        const engine::Json* fields = tree->contains("fields") ? &(*tree)["fields"] : nullptr;
        const std::string graph = fields && fields->is_object() ? fields->value("graph", "") : "";
        // The graph is used as a complete relative path, while the controller name above gets
        // .json added.
        if (graph.empty())
            add(here + ": its BehaviorTree names no graph");
        else if (!std::filesystem::is_regular_file(resources / graph))
            add(here + ": its BehaviorTree's graph " + graph + " is not shipped");
    }
    // The eel's attack restarts its 2 s window on every call: a cooldown
    // shorter than that leaves the window open and its tree stalled.
    const engine::Json* eel = Component(node, "ElectricEelProprety");
    // A missing attackTime reads as 2 and passes. Exactly 2 passes too; 1.5 is reported.
    if (eel && eel->contains("fields") && (*eel)["fields"].is_object() && (*eel)["fields"].value("attackTime", 2.0) < 2.0)
        add(here + ": an electric eel's attackTime must be 2 or more (its attack window is 2 s)");
    auto children = node.find("children");
    // The descent doesn't depend on the checks above, so a monster below another monster or below
    // a reported object is visited as well.
    if (children != node.end() && children->is_array())
        for (const engine::Json& child : *children)
            if (child.is_object()) CheckMonsters(child, here, resources, add);
}

// A missing or non-numeric value reads as 0. For the callers this means that a missing mapLength
// is reported, while a missing starCount asks for no stars.
double Number(const engine::Json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

// Works in two passes: the level templates in the folder itself, then the pooled monsters in the
// Monster folder beside it. A file that fails to parse gives a finding and doesn't stop the
// others.
std::vector<Finding> CheckLevelTemplates(const std::filesystem::path& folder) {
    std::vector<Finding> findings;
    std::error_code ec;
    // Level templates live in <Resources>/Prefabs/Level.
    const std::filesystem::path dir = folder.filename().empty() ? folder.parent_path() : folder;
    // Two steps up lead from Resources/Prefabs/Level to Resources. A folder given with a trailing
    // slash has an empty file name, and its first parent_path only removes the slash, which is why
    // that case is handled before this line.
    const std::filesystem::path resources = dir.parent_path().parent_path();
    std::vector<std::filesystem::path> files;
    // With the error code passed in, a folder that can't be opened yields an empty iteration
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("Level", 0) == 0 && name.ends_with(".prefab.json")) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the findings in the same order from run to
    // run. As text, Level10 comes before Level2.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Cuts the 5 characters of Level and the 12 of .prefab.json: Level12.prefab.json has 19
        // characters, which leaves 2, the text 12. The name filter above guarantees that both
        // parts are there, so the length can't wrap below 0.
        const std::string level = file.filename().string().substr(5, file.filename().string().size() - 5 - 12);
        auto add = [&](const char* rule, const std::string& message) {
            findings.push_back({file.string(), 0, "", rule, "level " + level + ": " + message});
        };
        std::ifstream in(file);
        const engine::Json doc = engine::Json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
            add("level-template", "the file is not a template (JSON with a \"root\" object)");
            // The remaining checks read the root, so nothing more can be said about this file.
            continue;
        }
        const engine::Json& root = doc["root"];
        const engine::Json* data = LevelDataFields(root);
        if (!data) {
            add("level-template", "the root has no LevelData with fields");
            continue;
        }
        auto target = data->find("levelTarget");
        // One value other than 0 is enough; entries that aren't numbers are ignored.
        const bool anyTarget = target != data->end() && target->is_object() &&
                               std::any_of(target->begin(), target->end(), [](const engine::Json& v) { return v.is_number() && v.get<double>() != 0; });
        if (!anyTarget) add("level-target", "levelTarget sets no target (every value is 0 or missing): the level has no stars to win");
        const int32_t stars = CountStars(root);
        const auto starCount = static_cast<int32_t>(Number(*data, "starCount"));
        // Spare stars are fine: a starCount of 3 passes with 5 placed and is reported with 2.
        if (starCount > stars)
            add("level-stars", "starCount is " + std::to_string(starCount) + " but only " + std::to_string(stars) +
                                   " star(s) are placed: the wormhole could never open");
        if (Number(*data, "mapLength") <= 0) add("level-map", "mapLength must be above 0 (the little map divides by it)");
        CheckMonsters(root, "", resources, [&](const std::string& m) { add("level-monster", m); });
    }
    // The pooled monster templates beside the level folder.
    std::vector<std::filesystem::path> monsters;
    // Unlike the level files, these need no name prefix; any prefab file in the folder is read.
    for (const auto& entry : std::filesystem::directory_iterator(dir.parent_path() / "Monster", ec))
        if (entry.is_regular_file() && entry.path().filename().string().ends_with(".prefab.json")) monsters.push_back(entry.path());
    std::sort(monsters.begin(), monsters.end());
    for (const auto& file : monsters) {
        std::ifstream in(file);
        const engine::Json doc = engine::Json::parse(in, nullptr, false);
        // These templates belong to no single level, so the message has no level prefix; the file
        // path in the finding tells them apart.
        auto add = [&](const std::string& message) { findings.push_back({file.string(), 0, "", "level-monster", message}); };
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("root") || !doc["root"].is_object())
            add("the file is not a template (JSON with a \"root\" object)");
        else
            CheckMonsters(doc["root"], "", resources, add);
    }
    return findings;
}

}  // namespace tools
