#include "game/guide/FirstOrderGuide.h"

#include "engine/core/ClassRegistry.h"
#include "game/guide/GuideDlg.h"

namespace game {

ENGINE_REGISTER_CLASS(FirstOrderGuide);

void FirstOrderGuide::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    if (!IsMine(main, step)) return;
    StepData().status = GuideStepData::GuideStepStatus::Start;
    GuideDlg* dlg = ShowOverlay();
    if (!dlg) return;
    if (step == 0) {
        PointAt(dlg, 2, target ? target.get() : DeskCustomerBubble());
        dlg->SetTalkTip(12, -400, 0.11f, true);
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
