/*
 * Runs the tour as a chain of numbered sub-steps: the start handler launches a camera move or a
 * talk, and RaiseOver is called with the same number once that is finished. The camera ban and the
 * overlay's click ban are shared state that spans the sub-steps, and the over handler of sub-step
 * 4 lifts the camera ban. Move callbacks run later, so they capture nothing and look up what they
 * need when they fire.
 */
#include "game/guide/PlatformVisitGuide.h"

#include <glm/glm.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/CoroutineManager.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(PlatformVisitGuide);

namespace {

constexpr GuideMainStep kTour = GuideMainStep::PlatformVisit;
const glm::vec3 kTourStart{-128, 86, -10};
const glm::vec3 kTourMiddle{-76, 86, -102};
const glm::vec3 kTourEnd{-100, 86, -57};

void HideLayerObject(BaseLayer* layer) {
    if (layer) layer->gameObject()->SetActive(false);
}

}  // namespace

// The camera manager is looked up after the wait, not before it, so one that went away in the
// meantime ends the routine quietly.
engine::Routine PlatformVisitGuide::MoveAfter(float wait) {
    co_yield engine::WaitForSeconds(wait);
    if (!CameraManager::HasInstance()) co_return;
    CameraManager::Instance()->Move(kTourMiddle, 2, Action([] {
        BanCamera(true);
        RaiseOver(kTour, 1);
    }));
}

void PlatformVisitGuide::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    if (!IsMine(main, step)) return;
    GuideDlg* dlg = ShowOverlay();
    // The status is written before the null check, so the sub-step counts as started even when no
    // overlay could be shown; none of the work below runs then.
    StepData().status = GuideStepData::GuideStepStatus::Start;
    if (!dlg) return;
    CameraManager* camera = CameraManager::HasInstance() ? CameraManager::Instance() : nullptr;
    switch (step) {
        case 0: {
            dlg->SetBanClick();
            BanCamera(true);
            UIManager* ui = UIManager::Instance();
            HideLayerObject(ui->GetLayer<MainLayer>());
            HideLayerObject(ui->GetLayer<ResTopLayer>());
            if (camera) {
                camera->Move(kTourStart, 0, Action([] { BanCamera(true); }));
                camera->SetFov(60);
            }
            // Raised here and not from the move's callback: the move takes 0 s, and sub-step 0
            // must end even when there is no camera manager.
            RaiseOver(kTour, 0);
            break;
        }
        case 1:
            BanCamera(true);
            CoroutineManager::Instance()->ExecuteOnce(MoveAfter(2));
            break;
        case 2:
            BanCamera(true);
            if (!camera) break;
            camera->Move(kTourEnd, 0.5f, Action([] {
                // The zoom starts from the move's callback and the sub-step ends from the zoom's,
                // so the two run one after the other and the talk waits for both.
                BanCamera(true);
                CameraManager::Instance()->SetFov(25, 0.5f, Action([] { RaiseOver(kTour, 2); }));
            }));
            break;
        case 3:
            dlg->ClearAll();
            dlg->SetTalkTip(0, -300, 0, true);
            ContinueOnTap(dlg, Action([] { RaiseOver(kTour, 3); }));
            break;
        case 4:
            dlg->SetTalkTip(1, -300, 0, false);
            ContinueOnTap(dlg, Action([] {
                if (GuideDlg* overlay = Overlay()) overlay->ClearAll();
                RaiseOver(kTour, 4);
                UIManager::Instance()->ShowLayer<MainLayer>();
            }));
            break;
        default: break;
    }
}

void PlatformVisitGuide::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    BaseGuideStep::OnEventGuideSubStepOver(main, step);
    // Sub-steps 0 to 3 leave the camera banned when they end, which keeps the player from moving
    // it between the flights and during the talks.
    if (!IsMine(main, step) || step != 4) return;
    if (GuideDlg* dlg = Overlay()) dlg->SetBanClick();
    BanCamera(false);
}

}  // namespace game
