#pragma once
// The turret building's block of the build panel (the next level's gate,
// time and cost from the Turret table) and its part of the building info
// dialog (health and attack, now and next).

#include <string>
#include <vector>

#include "game/config/ConfigDatabases.h"
#include "game/station/ui/BuildContents.h"
#include "game/station/ui/BuildInfoContents.h"

namespace game {

class TurretContent : public LevelTableContent<TurretConfigDatabase> {};

class TurretInfoContent : public LevelInfoContent<TurretConfigDatabase> {
protected:
    const char* BlockClass() const override { return "TurretContent"; }
    std::vector<std::string> Values(const Row& row) const override;
    size_t RowCount() const override { return 2; }
};

}  // namespace game
