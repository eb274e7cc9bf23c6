/*
 * Shows a coin reminder whose tap runs the base click handling first and then aims the camera
 * through the static LookAtHall, which ShowPropTip calls as well.
 */
#include "game/exhibition/ShowCollectTip.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/ui/CameraManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ShowCollectTip);

void ShowCollectTip::Refresh() {
    SlideIn();
    if (engine::Text* text = decText.get()) text->SetText("收取金币");
}

void ShowCollectTip::OnClick() {
    BaseChangeTip::OnClick();
    LookAtHall();
}

void ShowCollectTip::LookAtHall() {
    engine::Transform* sign = ExhibitionMgr::Instance()->GetSignTrans();
    // Without a sign or a camera manager the view stays where it is.
    if (sign && CameraManager::HasInstance()) CameraManager::Instance()->SetTarget(sign, false, true);
}

}  // namespace game
