#pragma once
// A developer's button for trying the later tutorial: fills the wallet,
// closes the exhibition-hall guide and claims the level's main-line tasks.
// It acts only while the setting "debug_tools" is true (false in the
// shipped settings), and no shipped scene carries it.

#include "engine/core/Component.h"

namespace game {

class guideTestBtn : public engine::Behaviour {
public:
    void Awake() override;

    // The button's work; nothing without the debug setting.
    static void OnClick();
};

}  // namespace game
