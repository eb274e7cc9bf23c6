#pragma once
// The station's world, as the bounds of a stored position: every building,
// worker, crystal and pirate the scene places lies within x -150..105,
// y 0..86, z -57..100 (the pirates' black holes at x 90..105). A position
// further out than the station is wide was made by no play.

#include <glm/glm.hpp>

#include "engine/core/FieldDomain.h"

namespace game {

// Where a new worker appears, and a lost one is put back.
inline constexpr glm::vec3 kWorkerSpawnPos{-37, 6, -52};
// The first black hole: a lost pirate comes out of it again.
inline constexpr glm::vec3 kPirateGatePos{100, 10, 80};

inline engine::Domain StationPosition() {
    return engine::Within(glm::vec3(-400, -250, -300), glm::vec3(360, 340, 350));
}

}  // namespace game
