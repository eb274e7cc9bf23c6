#pragma once
// Physics layers: 32 per world, each object on one (GameObject::layer). A
// layer mask has one bit per layer. Layer names come from a table that code
// or data sets; the built-in names are those of layers 0, 1, 2, 4 and 5.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class GameObject;

struct LayerMask {
    int32_t value = 0;

    LayerMask() = default;
    constexpr LayerMask(int32_t v) : value(v) {}
    operator int32_t() const { return value; }
    bool Contains(int32_t layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

    static constexpr int32_t kLayerCount = 32;
    static constexpr int32_t Everything = -1;
    static constexpr int32_t Nothing = 0;

    // -1 for an unknown name.
    static int32_t NameToLayer(const std::string& name);
    // "" for a layer without a name (or outside 0..31).
    static std::string LayerToName(int32_t layer);
    // The mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string> names);
    static int32_t GetMask(const std::vector<std::string>& names);

    // Names a layer (8..31 are free; 0..7 are the engine's but may be renamed).
    // false with a log line for a layer outside 0..31.
    static bool SetLayerName(int32_t layer, const std::string& name);
    // Reads {"8": "Obstacle", "11": "StarExplore", ...}; returns the errors,
    // each naming the key. Layers the data does not name keep their names.
    static std::vector<std::string> SetLayerNames(const Json& table, const std::string& source = "layers");
    // The same from a JSON file; errors name the file.
    static std::vector<std::string> LoadLayerNames(const std::filesystem::path& file);
    // Back to the built-in names only.
    static void ResetLayerNames();
};

// Stored as a number (the mask bits) or a list of layer names.
template <>
struct FieldTraits<LayerMask> {
    static Json Write(const LayerMask& m, Visitor&) { return m.value; }
    static void Read(const Json& j, LayerMask& m, Visitor&);
};

// Puts an object and all its descendants on a layer.
void SetLayerRecursively(GameObject* root, int32_t layer);

}  // namespace engine
