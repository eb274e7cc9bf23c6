#pragma once
// What a level wakes and stops, and the two kinds of object the level
// controller counts. Stars and monsters grow their behaviour elsewhere; here
// they are what the controller needs of them.

#include "engine/core/Component.h"

namespace game {

// Every object of a level that the level starts and stops.
class ILevelObj {
public:
    virtual ~ILevelObj() = default;
    virtual void Init() {}
    virtual void StartAction() {}
    virtual void StopAction() {}
};

// A star: scanned to completion it raises "StarExplored" with itself.
class BaseStar : public engine::Behaviour, public ILevelObj {};

// A monster: at the end of its death it raises "MonsterBeKilled" with itself.
class BaseMonster : public engine::Behaviour, public ILevelObj {};

}  // namespace game
