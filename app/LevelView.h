#pragma once
// The exploration level as a terminal shows it: the level's pictures (the
// ship, the stars with their scan rings, the little map) tell a player at a
// terminal nothing, so `station play` writes a small text map around the
// ship and a list of what the level holds, each with its direction and
// distance from the ship in the words `go` takes (up is the top of the
// screen).
//
// The scene is read through the engine only (objects, transforms, tags,
// colliders and components by class name), as the structures are.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace app {

struct LevelMark {
    char symbol = '?';
    std::string kind;  // "star", "monster", "trap", ...
    std::string name;
    glm::vec3 position{0.0f};
    // A star's scan units: where each lies and whether it is scanned.
    std::vector<std::pair<glm::vec3, bool>> sides;
    bool scanned = false;  // a star fully scanned
};

struct LevelScene {
    bool running = false;  // a level is loaded
    bool hasShip = false;
    glm::vec3 ship{0.0f};
    glm::vec3 shipForward{0.0f, 0.0f, 1.0f};
    std::vector<LevelMark> marks;
    std::vector<std::pair<glm::vec3, glm::vec3>> walls;  // min and max corners
};

// The level in the loaded scenes; `running` false when none is.
LevelScene ReadLevelScene();

// The direction from `from` to `to` in `go`'s words ("up-left"); empty when
// they are too close to tell.
std::string DirectionWord(const glm::vec3& from, const glm::vec3& to);

// The view's lines: the ship, the list of marks (nearest goals first), the
// legend and a map of `mapRows` rows (odd; 0 for none) fitted to `columns`.
std::vector<std::string> LevelLines(const LevelScene& scene, size_t columns, size_t mapRows);

}  // namespace app
