#pragma once
// The tutorial overlay. What others need of it so far: the pointing finger,
// which any other dialog's show takes away.

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GuideDlg : public BaseLayer {
public:
    // The finger, child "GuideAni".
    engine::Ref<engine::GameObject> guideAni;
    // The finger is shown and not yet hidden.
    bool isFinger = false;

    // What the finger points at.
    engine::Ref<engine::Transform> targetTrans;

    void InitProperty() override;
    // Shows the overlay and the finger over `trans`: a UI object's own place
    // or a scene object's place on the screen.
    void ShowFinger(engine::Transform* trans, const glm::vec3& offset = glm::vec3(0), bool isBindTrans = false);
    void HideFinger();
    // Removes every prompt of the overlay (so far the finger).
    void ClearAll();
};

}  // namespace game
