#pragma once
// What a level holds besides monsters and stars: pickups the ship flies
// through, traps, and the exit wormhole that wins the run.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/Contacts.h"
#include "game/exploration/LevelObjects.h"

namespace game {

class BaseGoods : public engine::Behaviour, public ILevelObj {
public:
    void Init() override {}
    void StartAction() override {}
    void StopAction() override {}
};

// Gives the goods store copper when the ship flies through it.
class CopperMine : public BaseGoods, public engine::ITriggerHandler {
public:
    int32_t copperCount = 0;

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::Visitor& v) override;
};

class BaseTrap : public engine::Behaviour, public ILevelObj {
public:
    void Init() override {}
    void StartAction() override {}
    void StopAction() override {}
};

// The exit: the ship's first entry wins the level.
class Wormhole : public engine::Behaviour, public engine::ITriggerHandler {
public:
    bool isShipEnter = false;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
