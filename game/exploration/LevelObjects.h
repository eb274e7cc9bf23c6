#pragma once
// What a level wakes and stops, and the monsters that the level controller
// counts. Monsters grow their behaviour elsewhere; here they are what the
// controller needs of them. Stars: BaseStar.h.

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

class BaseStar;

// A monster: at the end of its death it raises "MonsterBeKilled" with itself.
class BaseMonster : public engine::Behaviour, public ILevelObj {};

}  // namespace game
