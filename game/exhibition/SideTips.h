#pragma once
// The main screen's side tips: the alien raids' and the hall's display tip.

#include "engine/core/Object.h"
#include "game/exhibition/ShowPropTip.h"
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

}  // namespace game
