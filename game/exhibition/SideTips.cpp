#include "game/exhibition/SideTips.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(AlienShowTip);
ENGINE_REGISTER_CLASS(ShowPropTip);

void AlienShowTip::Refresh(engine::Transform* target) { mtarget = engine::Ref<engine::Transform>(target); }
void AlienShowTip::OnClick() { BaseChangeTip::OnClick(); }
void AlienShowTip::HideObj() {}

}  // namespace game
