/*
 * Drives the production unit lesson across the map, the district unlock and the build dialog. The
 * start handler sets up the overlay for each sub-step, and the end handler locks it until the next
 * one. Several steps can stand for the same sub-step under different buildings, so IsUnder tells
 * which of them may point at its target. The static helpers look the overlay up again, as they can
 * run long after the event that led to them.
 */
#include "game/guide/BuildProductionGuide.h"

#include "engine/core/ClassRegistry.h"
#include "game/architecture/ArchitectureBuildLayer.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/guide/GuideDlg.h"
#include "game/core/CoroutineManager.h"
#include "game/core/MonoUtility.h"
#include "game/ui/CameraManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BuildProductionGuide);

namespace {
constexpr GuideMainStep kProduction = GuideMainStep::BuildProductionUnits;
}

bool BuildProductionGuide::IsUnder(const GuideTargetStep& step, ArchitectureType type, int32_t id) {
    BaseArchitecture* own = step.OwnArchitecture();
    // A step outside any building has no row and gives false.
    const auto& row = own ? own->GetArchitectureData() : nullptr;
    return row && row->architectureType == static_cast<int32_t>(type) && row->id == id;
}

// Clears the overlay before the talk is set, since leftovers from an earlier sub-step would stay
// visible. The tap callback takes main and step by value and raises the end of that sub-step.
void BuildProductionGuide::CentreTalk(int32_t talkId, float posY, float delay, GuideMainStep main, int32_t step,
                                      bool seeThrough) {
    GuideDlg* overlay = Overlay();
    if (!overlay) return;
    overlay->ClearAll();
    overlay->SetHandToCenter();
    overlay->SetTalkTip(talkId, posY, delay, true);
    if (seeThrough) overlay->SetBgColor(engine::Color::clear());
    ContinueOnTap(overlay, Action([main, step] { RaiseOver(main, step); }));
}

// Gets the overlay out of the way and frees the camera while a build runs, then reopens the build
// dialog.
void BuildProductionGuide::StepAsideUntilBuildsEnd() {
    UIManager* ui = UIManager::Instance();
    if (GuideDlg* dlg = Overlay()) {
        dlg->ClearAll();
        ui->HideLayer<GuideDlg>();
    }
    BanCamera(false);
    // The wait runs on CoroutineManager and its lambdas capture nothing, so it does not depend on
    // a guide step staying alive. Both conditions must hold: no build running, and sub-step 4
    // ready to start.
    MonoUtility::WaitUtil(
        CoroutineManager::Instance(),
        [] {
            return !ArchitectureData::Instance()->IsBuilding() &&
                   GuideManager::Instance()->CheckTrigger(kProduction, 4, false);
        },
        [] {
            // Shown afresh, the dialog picks the production units and starts the sub-step.
            UIManager* manager = UIManager::Instance();
            // The dialog is shown from the hide callback, so the old one has closed before the new
            // one opens.
            manager->HideLayer<ArchitectureBuildLayer>([] { UIManager::Instance()->ShowLayer<ArchitectureBuildLayer>(); });
        });
}

bool BuildProductionGuide::CheckTrigger() {
    // The lesson is chained from the technology lesson's end only; after a
    // relaunch inside it (the repair set it back) it starts here.
    return stepIndex == 0 && GuideManager::Instance()->CheckTrigger(kProduction, 0, false);
}

void BuildProductionGuide::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    // Runs before the filter, as the base does its own IsMine test.
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = ShowOverlay();
    if (!dlg) return;
    const bool onProductionUnits = IsUnder(*this, ArchitectureType::ProductionUnits, ProductionUnitsId);
    switch (step) {
        case 0: {
            // Clicks are locked during the 0.5 s zoom; the talk then clears the overlay and waits
            // for a tap.
            dlg->SetBanClick();
            auto talk = [] { CentreTalk(25, -300, 0.1f, kProduction, 0, true); };
            if (CameraManager::HasInstance()) CameraManager::Instance()->SetFov(25, 0.5f, Action(talk));
            else talk();
            break;
        }
        case 1:
            dlg->ClearAll();
            dlg->SetTalkTip(26, -300, 0.1f, false);
            ContinueOnTap(dlg, Action([] {
                // Sub-step 1 is ended before the unlock is requested, so the guide has moved on by
                // the time the district opens.
                RaiseOver(kProduction, 1);
                UnlockDistrictManager::Instance()->UnlockOneDistrict(ThirdDistrict);
            }));
            break;
        case 2:
            // The step's own target comes first; without one, the third district's unlock button
            // is looked up.
            PointAt(dlg, 2, target ? target.get() : DistrictUnlockButton(ThirdDistrict));
            dlg->SetTalkTip(27, -300, 0.1f, false);
            break;
        case 3:
        case 4: PointAtTarget(dlg, 2); break;
        case 5:
            // A copy of this step under another building leaves the overlay alone, so it cannot
            // point the hand at the wrong place.
            if (!onProductionUnits) break;
            PointAtTarget(dlg, 2);
            dlg->SetTalkTip(16, -300, 0.11f, false);
            break;
        case 6:
            PointAtTarget(dlg, 2);
            dlg->SetTalkTip(17, -300, 0.1f, false);
            break;
        case 7:
            // Same rule as sub-step 5: only the copy under the production units points.
            if (onProductionUnits) PointAtTarget(dlg, 2);
            break;
        default: break;
    }
}

void BuildProductionGuide::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    // Sub-step 0 is left out, so its end does not lock the overlay.
    if (!IsMine(main, step) || step < 1 || step > 7) return;
    if (GuideDlg* dlg = Overlay()) dlg->SetBanClick();
    // The next main step starts from the main screen; the player may look around meanwhile.
    if (step == 7) BanCamera(false);
}

}  // namespace game
