#pragma once
// On a death-effect template: it goes back to its pool half a second after it was placed.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class RecycleDieEffect : public engine::Behaviour {
public:
    static constexpr float Delay = 0.5f;
    void RecycleSelf();

private:
    engine::Routine RecycleLater();
};

}  // namespace game
