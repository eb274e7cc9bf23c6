#pragma once
// The front-desk clerk. So far the cheer an upgraded counter asks of it; the
// clerk comes with the desk customers.

#include "game/core/MonoSingleton.h"

namespace game {

class CounterManManager : public MonoSingleton<CounterManManager> {
public:
    // The clerk plays its happy animation; nothing while there is no clerk.
    void PlayHappy() {}
};

}  // namespace game
