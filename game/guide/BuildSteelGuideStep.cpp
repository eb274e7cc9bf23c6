/*
 * Guides the player through the steel lesson, sub-steps 0 to 8, on the shared overlay. The start
 * hook sets finger, talk and zoom for the sub-step it gets, and the over hook leaves clicks banned
 * until a later start sets the overlay again. After sub-step 8 the overlay is cleared and the
 * camera freed. Sub-steps 5 and 7 act only when the component hangs under the steel works.
 */
#include "game/guide/BuildSteelGuideStep.h"

#include "engine/core/ClassRegistry.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/core/MonoUtility.h"
#include "game/economy/Customer.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/CameraManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BuildSteelGuideStep);

// Also false when no architecture is found above the component or it has no data row, so callers
// need no check of their own. Type and id must both match.
bool BuildSteelGuideStep::UnderSteelWorks() const {
    BaseArchitecture* own = OwnArchitecture();
    const auto& row = own ? own->GetArchitectureData() : nullptr;
    return row && row->architectureType == static_cast<int32_t>(ArchitectureType::RolledSteelProduct) &&
           row->id == SteelWorksId;
}

// Components of other sub-steps answer false even while the lesson is due.
bool BuildSteelGuideStep::CheckTrigger() { return stepIndex == 0 && Customer::TapStartsSteelLesson(); }

void BuildSteelGuideStep::StartByItself() {
    // The overlay may start before the station has loaded (a login that
    // takes a while), so the customer may not stand at the desk yet.
    MonoUtility::WaitUtil(
        this, [] { return !Customer::TapStartsSteelLesson() || (DeskCustomer() && InFreePlay()); },
        Action(WhileThere([this](GuideDlg*) {
            // The wait also ends when the lesson stops being due, so that it cannot hang; this
            // test tells that case from a customer having arrived.
            if (!Customer::TapStartsSteelLesson()) return;
            GuideDlg* dlg = ShowOverlay();
            if (!dlg) return;
            AtDeskCustomer(dlg, [](GuideDlg* overlay) {
                if (Customer::TapStartsSteelLesson()) PointAt(overlay, 2, DeskCustomerBubble());
            });
        })));
}

void BuildSteelGuideStep::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    // Shown since the earlier main steps: taken, not shown again.
    GuideDlg* dlg = OwnStart(main, step, false, false);
    if (!dlg) return;
    switch (step) {
        case 0:
            dlg->SetBanClick();
            if (CameraManager::HasInstance()) CameraManager::Instance()->SetFov(25, 0.5f, nullptr);
            dlg->SetBanClick();
            break;
        case 1:
            dlg->ClearAll();
            // The tap handler captures nothing, so it does not rely on this component still
            // existing. The end of sub-step 1 is raised before the district unlocks.
            ContinueOnTap(dlg, Action([] {
                RaiseOver(GuideMainStep::BuildSteel, 1);
                UnlockDistrictManager::Instance()->UnlockOneDistrict(FirstDistrict);
            }));
            dlg->SetHandToCenter();
            dlg->SetTalkTip(13, -300, 0.1f, true);
            break;
        case 2:
            // A target set on the component wins; otherwise the unlock button of district 1 is
            // looked up.
            PointAt(dlg, 2, target ? target.get() : DistrictUnlockButton(FirstDistrict));
            dlg->SetTalkTip(14, -300, 0.1f, false);
            break;
        case 3:
            PointAtTarget(dlg, 2);
            dlg->SetTalkTip(15, 300, 0.1f, false);
            break;
        case 4: PointAtTarget(dlg, 2); break;
        case 5:
            // Without this test a component under another architecture would move the finger to
            // its own target.
            if (!UnderSteelWorks()) break;
            PointAtTarget(dlg, 2);
            dlg->SetTalkTip(16, -300, 0.11f, false);
            break;
        case 6:
            PointAtTarget(dlg, 2);
            dlg->SetTalkTip(17, -300, 0.1f, false);
            break;
        case 7:
            if (UnderSteelWorks()) PointAtTarget(dlg, 2);
            break;
        case 8:
            PointAtTarget(dlg, 1.4f);
            dlg->SetTalkTip(18, -300, 0.1f, false);
            break;
        default: break;
    }
}

void BuildSteelGuideStep::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = Overlay();
    if (!dlg) return;
    if (step < 8) {
        dlg->SetBanClick();
    } else if (step == 8) {
        dlg->ClearAll();
        BanCamera(false);
    }
}

}  // namespace game
