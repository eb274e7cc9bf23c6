/*
 * Runs the lesson that upgrades the counter and then the workbench. The start handler sets up the
 * overlay for each sub-step, often from a camera callback, and the over handler swallows taps
 * until the next sub-step starts. State lives in the guide's records and the overlay rather than
 * in this class, so delayed callbacks fetch the overlay afresh. Sub-steps 2 and 6 share one path
 * that differs only in the architecture being paid for.
 */
#include "game/guide/LevelUpCounterGuideStep.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/ArchitectureUpLevelDlg.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/guide/BuildProductionGuide.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/CameraManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelUpCounterGuideStep);

namespace {

constexpr GuideMainStep kCounter = GuideMainStep::LevelUpCounter;

engine::Transform* ArchitectureObject(ArchitectureType type, int32_t id) {
    BaseArchitecture* a = ArchitectureManager::Instance()->GetArchitectureData(type, id);
    return a ? a->transform() : nullptr;
}

}  // namespace

engine::Transform* LevelUpCounterGuideStep::Counter() { return ArchitectureObject(ArchitectureType::Counter, CounterId); }

engine::Transform* LevelUpCounterGuideStep::Workbench() {
    return ArchitectureObject(ArchitectureType::Workbench, WorkbenchId);
}

// Step 6 gives workbench 12; any other number gives counter 21, so callers should pass only 2 or
// 6.
BaseArchitecture* LevelUpCounterGuideStep::GuidedArchitecture(int32_t step) {
    return step == 6 ? ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::Workbench, WorkbenchId)
                     : ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::Counter, CounterId);
}

void LevelUpCounterGuideStep::OfferUpgradeAgain(int32_t step) {
    engine::Ref<BaseArchitecture> upgrade(GuidedArchitecture(step));
    if (!upgrade) return;
    // The architecture is held by a reference and tested again on arrival, since it may be gone by
    // the time the camera gets there.
    CameraThen(upgrade->transform(), Action([upgrade] {
        if (upgrade) UIManager::Instance()->ShowLayer<ArchitectureUpLevelDlg>(upgrade);
    }));
}

bool LevelUpCounterGuideStep::CheckTrigger() {
    // Main step 9 is not set back at a relaunch, and its tap on the counter
    // is raised only from the first talk: a lesson left before the
    // counter's upgrade was paid points at the counter again.
    GuideManager* guide = GuideManager::Instance();
    // With sub-step 0 complete and 2 not, the component of sub-step 1 answers true; once 2 is
    // complete it answers false. Components of other sub-steps always answer false here.
    return stepIndex == 1 && guide->IsCompleteGuide(kCounter, 0) && !guide->IsCompleteGuide(kCounter, 2);
}

void LevelUpCounterGuideStep::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = ShowOverlay();
    if (!dlg) return;
    switch (step) {
        case 0: {
            dlg->SetBanClick();
            auto talk = [] { BuildProductionGuide::CentreTalk(33, -200, 0, kCounter, 0, false); };
            auto pan = [talk] { CameraThen(Counter(), Action(talk)); };
            // Zoom, pan and talk run one after another, each started by the end of the one before.
            // Without a camera manager the zoom is skipped and the pan is called directly, so the
            // talk is still reached.
            if (CameraManager::HasInstance()) CameraManager::Instance()->SetFov(25, 0.5f, Action(pan));
            else pan();
            break;
        }
        case 1: {
            // After a relaunch the camera is not over the counter yet.
            dlg->SetBanClick();
            CameraThen(Counter(), Action([] {
                GuideDlg* overlay = Overlay();
                // Asked on arrival rather than before the pan, so a sub-step that no longer
                // qualifies by then gets no mask.
                if (!overlay || !GuideManager::Instance()->CheckTriggerOver(kCounter, 1, true)) return;
                PointAt(overlay, 2, Counter());
                overlay->SetTalkTip(34, -300, 0.1f, false);
            }));
            break;
        }
        case 2:
        case 6: {
            BaseArchitecture* upgrade = GuidedArchitecture(step);
            // When the price cannot be paid, the overlay has stepped aside and the break keeps the
            // mask from being put up; the upgrade dialog is offered again later. If the
            // architecture is not found, the price check is skipped and the target is pointed at.
            if (upgrade && StepAsideWhileShort(upgrade->GetExpendRes(), kCounter, step, true,
                                               [step] { OfferUpgradeAgain(step); }))
                break;
            PointAtTarget(dlg, 2);
            break;
        }
        case 3:
            if (!BuildProductionGuide::IsUnder(*this, ArchitectureType::Counter, CounterId)) break;
            PointAtTarget(dlg, 2);
            dlg->SetTalkTip(35, -300, 0.1f, false);
            break;
        case 4:
            dlg->ClearAll();
            dlg->SetTalkTip(36, -300, 0, false);
            // Sub-step 4 ends before the camera leaves, so the over handler swallows taps during
            // the pan. Sub-step 5 starts only on arrival, when the workbench is in view to be
            // pointed at.
            ContinueOnTap(dlg, Action([] {
                RaiseOver(kCounter, 4);
                // The guide starts its next sub-step itself once the camera is there.
                CameraThen(Workbench(), Action([] { RaiseStart(kCounter, 5); }));
            }));
            break;
        case 5:
            PointAt(dlg, 2, Workbench());
            dlg->SetTalkTip(37, -300, 0.1f, false);
            break;
        default: break;
    }
}

void LevelUpCounterGuideStep::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = Overlay();
    // Sub-step 0 is left out and changes nothing here; 6, the last, clears the overlay and gives
    // the camera back.
    if (step >= 1 && step <= 5) {
        if (dlg) dlg->SetBanClick();
    } else if (step == 6) {
        if (dlg) dlg->ClearAll();
        BanCamera(false);
    }
}

}  // namespace game
