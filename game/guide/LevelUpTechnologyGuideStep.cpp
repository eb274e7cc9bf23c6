/*
 * Leads the player through the first technology upgrade, from the opening zoom to the order
 * button. The start handler prepares the overlay for each sub-step, and the over handler holds
 * taps back between most of them. The last sub-step restores the main screen and may pass control
 * to the production-units lesson. Unlike a step that shows the overlay itself, this one uses it as
 * it is and does nothing while it has not loaded.
 */
#include "game/guide/LevelUpTechnologyGuideStep.h"

#include "engine/core/ClassRegistry.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelUpTechnologyGuideStep);

namespace {

constexpr GuideMainStep kUpgrade = GuideMainStep::LevelUpTechnology;

}  // namespace

bool LevelUpTechnologyGuideStep::UnderCentreAtLevel1() const {
    // The tests run in this order so that a missing architecture or missing info gives false
    // instead of a null access.
    BaseArchitecture* own = OwnArchitecture();
    return own && own->architectureInfo && own->architectureInfo->architectureType == ArchitectureType::Technology &&
           own->architectureInfo->level == 1;
}

void LevelUpTechnologyGuideStep::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = Overlay();
    if (!dlg) return;
    switch (step) {
        case 0: {
            dlg->SetBanClick();
            // The zoom takes half a second, so the callback holds a checked reference and does
            // nothing if this component has gone meanwhile.
            engine::Ref<LevelUpTechnologyGuideStep> self(this);
            auto point = [self] {
                GuideDlg* overlay = Overlay();
                if (!self || !overlay) return;
                self->PointAtTarget(overlay, 1);
                overlay->SetTalkTip(19, 200, 0.1f, true);
            };
            if (CameraManager::HasInstance()) CameraManager::Instance()->SetFov(25, 0.5f, Action(point));
            else point();
            break;
        }
        case 1:
            dlg->ClearAll();
            // The tap ends the sub-step first and then unlocks district 2; the over handler has
            // swallowed further taps by then.
            ContinueOnTap(dlg, Action([] {
                RaiseOver(kUpgrade, 1);
                UnlockDistrictManager::Instance()->UnlockOneDistrict(SecondDistrict);
            }));
            dlg->SetHandToCenter();
            dlg->SetTalkTip(20, -200, 0, false);
            break;
        case 2:
            dlg->ClearAll();
            ContinueOnTap(dlg, Action([] { RaiseOver(kUpgrade, 2); }));
            dlg->SetHandToCenter();
            dlg->SetTalkTip(21, -200, 0, false);
            break;
        case 3:
            // Only the wired target is tried before the district's button; a targetPath is not
            // looked up here.
            PointAt(dlg, 2, target ? target.get() : DistrictUnlockButton(SecondDistrict));
            dlg->SetTalkTip(21, -300, 0.1f, false);
            break;
        case 4: {
            // The hole lies over the centre itself, whose tap opens its task dialog.
            dlg->ClearAll();
            BaseArchitecture* centre = ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::Technology, 0);
            dlg->SetMaskBg(2, centre ? centre->transform() : nullptr, true, 0.1f);
            dlg->SetTalkTip(22, -300, 0.1f, false);
            dlg->SetCenterClick(true);
            break;
        }
        case 5:
        case 7: PointAtTarget(dlg, 2); break;
        case 6:
            // A centre already at level 2, or a component under another architecture, leaves the
            // overlay unchanged.
            if (UnderCentreAtLevel1()) PointAtTarget(dlg, 2);
            break;
        case 8:
            PointAtTarget(dlg, 2);
            dlg->SetTalkTip(24, 200, 0.1f, false);
            break;
        default: break;
    }
}

void LevelUpTechnologyGuideStep::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = Overlay();
    // Sub-steps 0 and 2 fall through both branches, so their end leaves the overlay as it stands.
    if (step == 1 || (step >= 3 && step <= 7)) {
        if (dlg) dlg->SetBanClick();
    } else if (step == 8) {
        if (dlg) dlg->ClearAll();
        if (MainLayer* mainLayer = UIManager::Instance()->GetLayer<MainLayer>()) mainLayer->ShowLeftRight();
        BanCamera(false);
        // The next lesson is raised last, after the overlay is cleared and the camera freed, so
        // this clean-up cannot undo what that lesson sets up. If its sub-step 0 may not start, the
        // player simply keeps control.
        if (GuideManager::Instance()->CheckTrigger(GuideMainStep::BuildProductionUnits, 0, false))
            RaiseStart(GuideMainStep::BuildProductionUnits, 0);
    }
}

}  // namespace game
