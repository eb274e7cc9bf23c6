/*
 * Runs the overlay through sub-steps 0 to 7 of the UnlockPaper main step. Both handlers call the
 * base class first and then drop events that IsMine rejects. A start handler sets up pointing, a
 * talk tip or a wait for a tap, and an end handler adjusts the overlay for what follows. Steps 2
 * and 3 finish on a tap by raising their own end.
 */
#include "game/guide/UnlockPaperGuide.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "game/core/ResEnum.h"
#include "game/core/UserData.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/CameraManager.h"

namespace game {

ENGINE_REGISTER_CLASS(UnlockPaperGuide);

namespace {
constexpr GuideMainStep kPaper = GuideMainStep::UnlockPaper;
}

void UnlockPaperGuide::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = ShowOverlay();
    if (!dlg) return;
    switch (step) {
        case 0: {
            dlg->SetBanClick();
            engine::Log::Info("UnlockPaperGuide Start 0");
            engine::Ref<UnlockPaperGuide> self(this);
            // This may run later, once the camera is done, so it asks for the overlay again and
            // checks the Ref instead of using dlg or this.
            auto point = [self] {
                GuideDlg* overlay = Overlay();
                if (!self || !overlay) return;
                self->PointAtTarget(overlay, 2);
                overlay->SetTalkTip(28, 200, 0.11f, true);
            };
            // With no camera manager the pointer and tip appear at once, so step 0 is still set
            // up.
            if (CameraManager::HasInstance()) CameraManager::Instance()->SetFov(25, 0.5f, Action(point));
            else point();
            break;
        }
        case 1:
        case 4:
        case 5: PointAtTarget(dlg, 2); break;
        case 2:
            dlg->ClearAll();
            dlg->SetTalkTip(29, 300, 0, false);
            ContinueOnTap(dlg, Action([] { RaiseOver(kPaper, 2); }));
            // Raises "AddUnlockRes" only the first time.
            UserData::Instance()->AddUnlockRes(ResEnum::PaperChip);
            break;
        case 3:
            dlg->ClearAll();
            dlg->SetTalkTip(30, 300, 0, false);
            ContinueOnTap(dlg, Action([] { RaiseOver(kPaper, 3); }));
            break;
        case 6:
            PointAtTarget(dlg, 1);
            dlg->SetTalkTip(31, -500, 0.11f, false);
            break;
        case 7:
            PointAtTarget(dlg, 2);
            dlg->SetTalkTip(32, -200, 0.11f, false);
            break;
        default: break;
    }
}

void UnlockPaperGuide::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = Overlay();
    if (step == 0 || step == 4 || step == 6) {
        if (dlg) dlg->SetBanClick();
    } else if (step == 7) {
        if (dlg) dlg->ClearAll();
        // Kept outside the overlay check, so the camera ban is lifted even if the overlay is
        // already gone.
        BanCamera(false);
    }
}

}  // namespace game
