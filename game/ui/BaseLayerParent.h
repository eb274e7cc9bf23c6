#pragma once
// A marker component for objects that hold dialogs; it does nothing.

#include "engine/core/Component.h"

namespace game {

class BaseLayerParent : public engine::Behaviour {
public:
    void Start() override {}
};

}  // namespace game
