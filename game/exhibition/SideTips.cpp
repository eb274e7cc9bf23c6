/*
 * Shows the raid tip for a given transform and keeps a reference to it, so that a later tap can
 * turn the camera there.
 */
#include "game/exhibition/SideTips.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/core/CoroutineManager.h"
#include "game/ui/CameraManager.h"

namespace game {

ENGINE_REGISTER_CLASS(AlienShowTip);
ENGINE_REGISTER_CLASS(ShowPropTip);

void AlienShowTip::Refresh(engine::Transform* target) {
    TipSort();
    mtarget = engine::Ref<engine::Transform>(target);
    gameObject()->SetActive(true);
    Play("tip_in");
    // This has to follow SetActive, and it still fails under an inactive parent, in which case the
    // stand coroutine is not started.
    if (gameObject()->activeInHierarchy()) CoroutineManager::Instance()->ExecuteOnce(PlayStand());
    if (engine::Text* text = decText.get()) text->SetText("外星生物来袭");
}

void AlienShowTip::OnClick() {
    BaseChangeTip::OnClick();
    // If the reference no longer yields a transform, the tap does the base handling alone.
    if (engine::Transform* target = mtarget.get()) CameraManager::Instance()->SetTarget(target, false, false);
}

void AlienShowTip::HideObj() {
    Hide();
    gameObject()->SetActive(false);
}

}  // namespace game
