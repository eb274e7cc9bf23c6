#include "game/guide/FirstMakeGuide.h"

#include "engine/core/ClassRegistry.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/CameraManager.h"

namespace game {

ENGINE_REGISTER_CLASS(FirstMakeGuide);

void FirstMakeGuide::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    if (!IsMine(main, step)) return;
    StepData().status = GuideStepData::GuideStepStatus::Start;
    GuideDlg* dlg = ShowOverlay();
    if (!dlg) return;
    switch (step) {
        case 0: {
            dlg->SetBanClick();
            engine::Ref<FirstMakeGuide> self(this);
            auto point = [self] {
                GuideDlg* overlay = Overlay();
                if (!self || !overlay) return;
                PointAt(overlay, 2, self->target ? self->target.get() : DeskCustomerBubble());
                overlay->SetTalkTip(8, -400, 0.11f, true);
            };
            if (CameraManager::HasInstance()) CameraManager::Instance()->SetFov(25, 0.5f, Action(point));
            else point();
            break;
        }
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
    if (!IsMine(main, step) || step > 3) return;
    if (GuideDlg* dlg = Overlay()) dlg->SetBanClick();
}

}  // namespace game
