#pragma once
// A titanium pickup: the ship's touch adds its titanium to the goods store.

#include <cstdint>

#include "game/exploration/Wormhole.h"

namespace game {

class TitaniumMine : public BaseGoods, public engine::ITriggerHandler {
public:
    int32_t titaniumCount = 0;
    bool isCollected = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
