/*
 * Introduces the shop to the player at the first customer and then hands out the first rewards.
 * Sub-steps 0 to 3 each show a talk, and a tap on the overlay raises the end of that sub-step.
 * Sub-step 4 shows no talk and ends itself once the rewards are given.
 */
#include "game/guide/FirstCustomerGuide.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"
#include "game/core/UserData.h"
#include "game/economy/PaperDlgs.h"
#include "game/economy/WarehouseData.h"
#include "game/guide/GuideDlg.h"
#include "game/tasks/MainLineTaskData.h"
#include "game/ui/CameraManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(FirstCustomerGuide);

namespace {

constexpr GuideMainStep kCustomer = GuideMainStep::FirstCustomer;

// A talk that a tap on the overlay ends.
void Talk(GuideDlg* dlg, int32_t talkId, bool isPlayAni, int32_t step) {
    // The overlay is cleared first so that nothing from the previous sub-step stays beside the
    // talk. Talk ids run four ahead of the sub-steps: sub-step 2 shows talk 6.
    dlg->ClearAll();
    dlg->SetTalkTip(talkId, -300, 0, isPlayAni);
    dlg->SetBgBtClickMethod(Action([step] {
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", kCustomer, step);
    }), true);
}

}  // namespace

bool FirstCustomerGuide::CheckTrigger() { return DueAtDeskCustomer(); }

void FirstCustomerGuide::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    GuideDlg* dlg = OwnStart(main, step, true, true);
    if (!dlg) return;
    switch (step) {
        case 0:
            // The desk lies apart from the counter in this station: the
            // camera goes to the customer first.
            AtDeskCustomer(dlg, [this](GuideDlg* overlay) {
                // The talk is set in the innermost callback, so it waits for both the move to the
                // customer and the zoom.
                BanAndZoom(overlay, [](GuideDlg* zoomed) { Talk(zoomed, 4, true, 0); });
            });
            break;
        case 1: Talk(dlg, 5, true, 1); break;
        case 2: Talk(dlg, 6, false, 2); break;
        case 3: Talk(dlg, 7, false, 3); break;
        case 4: {
            dlg->ClearAll();
            // When UnlockPaper returns false, the blueprint layer and its two events are left out,
            // but the steel is still unlocked and the sub-step still ends, so the guide does not
            // stall here.
            if (WarehouseData::Instance()->UnlockPaper(FirstPaper)) {
                UIManager::Instance()->ShowLayer<GetPaperLayer>(FirstPaper);
                EventManager* events = EventManager::Instance();
                events->TriggerEvent(TaskEvent::EventMainOtherTaskCount, TaskType::UnlockDrawing);
                events->TriggerEvent("UpdateRes");
            }
            UserData::Instance()->AddUnlockRes(ResEnum::Steel);
            RaiseOver(kCustomer, 4);
            break;
        }
        default: break;
    }
}

}  // namespace game
