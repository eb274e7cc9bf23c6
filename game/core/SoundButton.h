#pragma once
// Plays a sound on each click of the button on its own object.

#include <string>

#include "engine/core/Component.h"

namespace game {

class SoundButton : public engine::Behaviour {
public:
    // Stored in the scene.
    std::string sound = "Button";

    void VisitFields(engine::Visitor& v) override;
    void Awake() override;
};

}  // namespace game
