#pragma once
// The tutorial overlay. What the layer manager needs of it so far: the
// pointing finger, which any other dialog's show takes away.

#include "engine/core/Object.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class GameObject;
}

namespace game {

class GuideDlg : public BaseLayer {
public:
    // The finger, child "GuideAni".
    engine::Ref<engine::GameObject> guideAni;
    // The finger is shown and not yet hidden.
    bool isFinger = false;

    void InitProperty() override;
    void HideFinger();
};

}  // namespace game
