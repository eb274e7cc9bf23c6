#pragma once
// The ship buildings of the departure scene: bound to the ship building
// table's rows, and the camera flight on the parent set up with them.

#include "game/station/buildings/BuildGroups.h"

namespace game {

class AirShipGroup : public BaseBuildGroup {
public:
    void ReadXlsxData() override;
    void Init() override;
};

}  // namespace game
