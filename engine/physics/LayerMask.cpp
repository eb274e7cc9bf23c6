/*
 * Keeps one table of 32 layer names for the whole program and turns names into layer numbers and
 * mask bits, and back. The table is made from the built-in names on first use; SetLayerName and
 * SetLayerNames write into it, and LoadLayerNames reaches it through the latter after parsing a
 * file. Lookups read the table at the moment of the call, so a mask worked out before a renaming
 * keeps its old bits.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::array<std::string, 32> BuiltIn() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> n = BuiltIn();
    return n;
}
}  // namespace

int32_t LayerMask::NameToLayer(const std::string& name) {
    // Layers without a name hold an empty string, so without this an empty query would match the
    // first of them.
    if (name.empty()) return -1;
    const auto& n = Names();
    // Two layers may share a name; the lowest number wins.
    for (int32_t i = 0; i < kLayerCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int32_t LayerMask::GetMask(const std::vector<std::string>& names) {
    int32_t mask = 0;
    for (const auto& name : names) {
        int32_t l = NameToLayer(name);
        // With the built-in names, "Water" and "UI" are layers 4 and 5 and together give 16 | 32 =
        // 48.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

int32_t LayerMask::GetMask(std::initializer_list<std::string> names) {
    return GetMask(std::vector<std::string>(names));
}

bool LayerMask::SetLayerName(int32_t layer, const std::string& name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("Layer " + std::to_string(layer) + " \"" + name + "\": layers are 0 to 31");
        return false;
    }
    Names()[static_cast<size_t>(layer)] = name;
    return true;
}

std::vector<std::string> LayerMask::SetLayerNames(const Json& table, const std::string& source) {
    std::vector<std::string> errors;
    if (!table.is_object()) {
        errors.push_back(source + ": the layer table must be an object of \"layer\": \"name\"");
        return errors;
    }
    // Good entries are applied as they come, so a table with one bad key still names its other
    // layers.
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string& key = it.key();
        int32_t layer = -1;
        try {
            size_t used = 0;
            layer = std::stoi(key, &used);
            // stoi stops at the first character that isn't a digit: for "8x" it reads 8 with used
            // at 1 of 2, and the key is refused.
            if (used != key.size()) layer = -1;
        } catch (const std::exception&) {
            layer = -1;
        }
        if (layer < 0 || layer >= kLayerCount) {
            errors.push_back(source + ": key \"" + key + "\": expected a layer number from 0 to 31");
            continue;
        }
        if (!it.value().is_string()) {
            errors.push_back(source + ": key \"" + key + "\": expected a layer name, got " + it.value().dump());
            continue;
        }
        Names()[static_cast<size_t>(layer)] = it.value().get<std::string>();
    }
    return errors;
}

std::vector<std::string> LayerMask::LoadLayerNames(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {file.string() + ": cannot open the layer table"};
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return SetLayerNames(Json::parse(ss.str()), file.string());
    } catch (const std::exception& e) {
        return {file.string() + ": not JSON: " + e.what()};
    }
}

void LayerMask::ResetLayerNames() { Names() = BuiltIn(); }

void FieldTraits<LayerMask>::Read(const Json& j, LayerMask& m, Visitor&) {
    if (j.is_number_integer()) {
        // Keeps the low 32 bits, so 4294967295 reads as -1, the mask of every layer.
        m.value = static_cast<int32_t>(j.get<int64_t>());
        return;
    }
    if (j.is_array()) {
        // Built aside, so that a bad name throws before m has changed.
        int32_t mask = 0;
        for (const auto& e : j) {
            if (!e.is_string()) throw FieldError("expected a layer name, got " + e.dump());
            int32_t l = LayerMask::NameToLayer(e.get<std::string>());
            if (l < 0) throw FieldError("no layer named \"" + e.get<std::string>() + "\"");
            mask |= 1 << l;
        }
        m.value = mask;
        return;
    }
    throw FieldError("expected a layer mask (a number or a list of layer names), got " + j.dump());
}

void SetLayerRecursively(GameObject* root, int32_t layer) {
    if (!root) return;
    root->SetLayer(layer);
    for (auto* c : root->transform()->Children()) SetLayerRecursively(c->gameObject(), layer);
}

}  // namespace engine
