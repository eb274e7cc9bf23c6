#pragma once
// The driver of the guided novice level. Its steps come with the novice
// guide's own code; here it is what a level's wormhole asks of it.

#include "engine/core/Component.h"

namespace game {

class ButtleGuide : public engine::Behaviour {
public:
    // Dismisses the guide's target arrow.
    virtual void TargetOver() {}
    // The second and third steps, started from the guide's goal zones.
    virtual void Guide2() {}
    virtual void Guide3() {}
};

}  // namespace game
