/*
 * Runs a two-part lesson around the desk customer's order on the shared tutorial overlay. The
 * start handler puts up the pointing and the talk for a sub-step, and the over handler takes them
 * down. Sub-step 0 ends with taps blocked, sub-step 1 with the overlay cleared and the camera
 * freed.
 */
#include "game/guide/FirstOrderGuide.h"

#include "engine/core/ClassRegistry.h"
#include "game/guide/GuideDlg.h"

namespace game {

ENGINE_REGISTER_CLASS(FirstOrderGuide);

bool FirstOrderGuide::CheckTrigger() { return DueAtDeskCustomer(); }

void FirstOrderGuide::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    GuideDlg* dlg = OwnStart(main, step, true, true);
    if (!dlg) return;
    if (step == 0) {
        // After a relaunch the camera is not over the customer yet.
        AtDeskCustomer(dlg, [this](GuideDlg* overlay) {
            // A resolved target wins; the desk customer's bubble stands in when there is none.
            PointAt(overlay, 2, target ? target.get() : DeskCustomerBubble());
            overlay->SetTalkTip(12, -400, 0.11f, true);
        });
    } else if (step == 1) {
        PointAtTarget(dlg, 1.5f);
    }
}

void FirstOrderGuide::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = Overlay();
    if (step == 0) {
        if (dlg) dlg->SetBanClick();
    } else if (step == 1) {
        // Free play until the steel works' lesson.
        if (dlg) dlg->ClearAll();
        BanCamera(false);
    }
}

}  // namespace game
