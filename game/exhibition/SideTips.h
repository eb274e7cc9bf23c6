#pragma once
// The main screen's side tips of the alien raids and of props.

#include "engine/core/Object.h"
#include "game/ui/BaseChangeTip.h"

namespace engine {
class Transform;
}

namespace game {

// "外星生物来袭": a tap brings the camera to the airship.
class AlienShowTip : public BaseChangeTip {
public:
    engine::Ref<engine::Transform> mtarget;

    void Refresh(engine::Transform* target);
    void OnClick() override;
    void HideObj();
};

class ShowPropTip : public BaseChangeTip {};

}  // namespace game
