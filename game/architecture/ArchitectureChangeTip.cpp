/*
 * Fills the tip with the architecture's name and result, and on a tap moves the camera to that
 * architecture if it still exists.
 */
#include "game/architecture/ArchitectureChangeTip.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/ui/CameraManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ArchitectureChangeTip);

void ArchitectureChangeTip::Refresh(BaseArchitecture* target) {
    SlideIn();
    architecture = engine::Ref<BaseArchitecture>(target);
    if (!target) return;
    // The level has not risen yet: 0 means a first build was finished, 1 or more an upgrade.
    const bool built = target->architectureInfo && target->architectureInfo->level > 0;
    if (engine::Text* text = decText.get())
        text->SetText(target->architectureName + (built ? "升级完成！点击前往" : "建造完成！点击前往"));
}

void ArchitectureChangeTip::OnClick() {
    BaseChangeTip::OnClick();
    BaseArchitecture* target = architecture.get();
    if (target && CameraManager::HasInstance()) CameraManager::Instance()->SetTarget(target->transform(), false, true);
}

}  // namespace game
