#pragma once
// An ore pickup: the ship flies through it and its converter material flies
// to the HUD. The pieces are credited as they land, and the level hears of
// the ore once, so ore targets and ore-quota levels can be met.

#include <cstdint>

#include "game/exploration/Wormhole.h"

namespace game {

class MetalMine : public BaseGoods, public engine::ITriggerHandler {
public:
    static constexpr const char* Path = "Prefabs/Level/Goods/MetalMine";

    int32_t metalCount = 0;
    // Set on the ship's first touch: a second collider in the same step takes nothing.
    bool isCollected = false;

    // For pickups placed in the template: a random size and turn.
    void Init() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
