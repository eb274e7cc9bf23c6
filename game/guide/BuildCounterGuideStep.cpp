/*
 * Leads the player through building the counter by showing the overlay for each sub-step and
 * locking clicks in between. The base handler runs first in both events, so the record and any
 * chained events are dealt with before the overlay work here.
 */
#include "game/guide/BuildCounterGuideStep.h"

#include "engine/core/ClassRegistry.h"
#include "game/economy/OrderModel.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/CameraManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BuildCounterGuideStep);

void BuildCounterGuideStep::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = ShowOverlay();
    if (!dlg) return;
    switch (step) {
        case 0: {
            // Clicks stay locked while the camera zooms; point opens the target afterwards.
            dlg->SetBanClick();
            engine::Ref<BuildCounterGuideStep> self(this);
            auto point = [self] {
                GuideDlg* overlay = Overlay();
                // The step or the overlay may be gone when the zoom ends, so both are looked up
                // again.
                if (!self || !overlay) return;
                self->PointAtTarget(overlay, 2);
                overlay->SetTalkTip(2, 300, 0.1f, true);
                overlay->SetCenterClick(true);
            };
            if (CameraManager::HasInstance()) CameraManager::Instance()->SetFov(25, 0.5f, Action(point));
            else point();
            break;
        }
        case 1:
        case 2: PointAtTarget(dlg, 2); break;
        case 3:
            dlg->ClearAll();
            dlg->SetTalkTip(3, -300, 0, false);
            // This talk has no target to press, so the tap itself ends the sub-step.
            ContinueOnTap(dlg, Action([] { RaiseOver(GuideMainStep::BuildCounter, 3); }));
            break;
        default: break;
    }
}

void BuildCounterGuideStep::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    if (!IsMine(main, step) || step > 3) return;
    // Holds off clicks until the next sub-step sets up the overlay.
    if (GuideDlg* dlg = Overlay()) dlg->SetBanClick();
    if (step != 3) return;
    // A customer who came while the counter was built is served at once.
    const auto& orders = OrderModel::Instance()->offlineOrderList;
    // Only the front order is looked at: its customer must be at the desk, and the first-customer
    // step must pass its own check.
    if (!orders.empty() && orders.front() && orders.front()->isArriveDesk &&
        GuideManager::Instance()->CheckTrigger(GuideMainStep::FirstCustomer, 0, false))
        RaiseStart(GuideMainStep::FirstCustomer, 0);
}

}  // namespace game
