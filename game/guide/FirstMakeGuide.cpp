/*
 * Leads the player through sub-steps 0 to 3 of the first making, pointing the finger at one target
 * after another and banning clicks between them.
 */
#include "game/guide/FirstMakeGuide.h"

#include "engine/core/ClassRegistry.h"
#include "game/guide/GuideDlg.h"

namespace game {

ENGINE_REGISTER_CLASS(FirstMakeGuide);

bool FirstMakeGuide::CheckTrigger() { return DueAtDeskCustomer(); }

void FirstMakeGuide::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    GuideDlg* dlg = OwnStart(main, step, true, true);
    if (!dlg) return;
    switch (step) {
        case 0:
            // After a relaunch the camera is not over the customer yet.
            AtDeskCustomer(dlg, [this](GuideDlg* overlay) {
                BanAndZoom(overlay, [this](GuideDlg* zoomed) {
                    // The finger is placed only after the camera has moved and zoomed, since both
                    // change where the bubble appears on screen. Without a target on the
                    // component, the desk customer's bubble is used.
                    PointAt(zoomed, 2, target ? target.get() : DeskCustomerBubble());
                    zoomed->SetTalkTip(8, -400, 0.11f, true);
                });
            });
            break;
        case 1: PointAtTarget(dlg, 2); break;
        case 2:
            PointAtTarget(dlg, 2);
            dlg->SetTalkTip(9, 200, 0.11f, false);
            break;
        case 3:
            PointAtTarget(dlg, 2);
            dlg->SetTalkTip(10, -300, 0.11f, false);
            break;
        default: break;
    }
}

void FirstMakeGuide::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    // Clicks stay banned after sub-steps 0 to 3, so a stray tap between two sub-steps does
    // nothing; a later start sets up the overlay again.
    if (!IsMine(main, step) || step > 3) return;
    if (GuideDlg* dlg = Overlay()) dlg->SetBanClick();
}

}  // namespace game
