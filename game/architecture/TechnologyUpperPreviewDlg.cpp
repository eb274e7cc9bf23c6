#include "game/architecture/TechnologyUpperPreviewDlg.h"

#include "engine/core/ClassRegistry.h"
#include "game/architecture/ArchitectureGuide.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserData.h"
#include "game/guide/GuideManager.h"
#include "game/operations/LimitTimeControl.h"
#include "game/tasks/DayTaskControl.h"
#include "game/tasks/TaskDlgs.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(TechnologyUpperPreviewDlg);

void TechnologyUpperPreviewDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager* ui = UIManager::Instance();
    if (auto* tasks = ui->GetLayer<MainTaskLayer>()) ui->HideLayer(tasks);
    ui->HideLayer(this);
    ui->ShowLayer<MainLayer>();
    GuideStepOver(GuideMainStep::LevelUpTechnology, 7, true);
    const int32_t level = UserData::Instance()->technologyLevel;
    if (level == 5) {
        GuideManager* guide = GuideManager::Instance();
        guide->SetExhibitionValue();
        if (guide->IsStartMainGuide(GuideMainStep::MaterialCollection, false))
            EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::MaterialCollection, 0);
        EventManager::Instance()->TriggerEvent("ConvertBt_Show");
    }
    LimitTimeControl::Instance()->TechnologyTrigger();
    DayTaskControl::Instance()->AddDayTaskItem(level);
}

}  // namespace game
