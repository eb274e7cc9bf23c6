/*
 * Registers the turret's content class and gives a level's health, then attack, as text.
 */
#include "game/hangar/TurretContents.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(TurretContent);

std::vector<std::string> TurretInfoContent::Values(const Row& row) const {
    return {std::to_string(row.blood), std::to_string(row.attack)};
}

}  // namespace game
