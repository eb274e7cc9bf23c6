#pragma once
// The build panel blocks of the defence machines, so far without a next step
// of their own: the block stays hidden and every check passes.

#include "game/station/ui/BaseBuildUIContent.h"

namespace game {

class HangarContent : public BaseBuildUIContent {
public:
    void UpdateContent() override;
};

class ShipPartContent : public HangarContent {};
class WeaponContent : public HangarContent {};
class ShieldContent : public HangarContent {};

}  // namespace game
