#include "game/architecture/TechnologyUpperPreviewDlg.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/SoundManager.h"
#include "game/operations/LimitTimeControl.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(TechnologyUpperPreviewDlg);

void TechnologyUpperPreviewDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager* ui = UIManager::Instance();
    ui->HideLayer(this);
    ui->ShowLayer<MainLayer>();
    LimitTimeControl::Instance()->TechnologyTrigger();
}

}  // namespace game
