#pragma once
// The game's simple models from data/art (built into Resources/Meshes): one
// mesh per building kind and level, per spaceman and per monster. A name the
// art lacks gives a placeholder (a magenta box) and one log line naming it.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/mesh/Mesh.h"

namespace engine {

class ModelMeshes {
public:
    // "Build/<kind>/<level>", the level 0 or more.
    static std::string BuildingName(const std::string& kind, int32_t level);
    // "Role/Role_<n>", "Monster/<name>".
    static std::string RoleName(int32_t roleNumber) { return "Role/Role_" + std::to_string(roleNumber); }
    static std::string MonsterName(const std::string& monster) { return "Monster/" + monster; }

    // The mesh under Meshes/<name>, or the placeholder.
    static std::shared_ptr<Mesh> Load(const std::string& name);
    static const std::shared_ptr<Mesh>& Placeholder();
    // Names asked for and missing since the last Reset.
    static const std::set<std::string>& missing();
    static void Reset();
};

}  // namespace engine
