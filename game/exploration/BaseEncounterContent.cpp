#include "game/exploration/BaseEncounterContent.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/exploration/EncounterDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseEncounterContent);

void BaseEncounterContent::OnTimeUp() {
    timeId.clear();
    UIManager* ui = UIManager::Instance();
    ui->HideLayer<EncounterDlg>();
    // The miss is announced here, once: the tip's button only closes the tip.
    ShowTip("响应超时,舰长为了顾全大局自己做出了选择,头也不回的直接撤离了现场!");
    EventManager::Instance()->TriggerEvent(CompleteEvent, false);
    GameMgr::Instance()->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy15);
}

}  // namespace game
