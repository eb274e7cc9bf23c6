#pragma once
// What a level wakes and stops. Monsters: BaseMonster.h; stars: BaseStar.h.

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

}  // namespace game
