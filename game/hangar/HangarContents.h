#pragma once
// The build panel block of the turret machine, so far without a next step of
// its own: the block stays hidden and every check passes.

#include "game/station/ui/BaseBuildUIContent.h"

namespace game {

class HangarContent : public BaseBuildUIContent {
public:
    void UpdateContent() override;
};

class TurretContent : public HangarContent {};

}  // namespace game
