#pragma once
// On a spark template: it goes back to its pool half a second after it was placed.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class RecycleSpark : public engine::Behaviour {
public:
    static constexpr float Delay = 0.5f;
    void RecycleSelf();

private:
    engine::Routine RecycleLater();
};

}  // namespace game
