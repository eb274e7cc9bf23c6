#include "game/exploration/SelectEncounterContent.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/exploration/EncounterDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(SelectEncounterContent);

void SelectEncounterContent::Awake() {
    BaseEncounterContent::Awake();
    WireButtons([this](engine::Button* btn) { OnClick(btn); });
}

void SelectEncounterContent::Show(const std::any& info) {
    BaseEncounterContent::Show(info);
    enemyShipId = IdOf(info);
    Refresh();
}

void SelectEncounterContent::Refresh() {
    auto table = ConfigManager::Instance().GetDatabase<EnemyShipConfigDatabase>();
    if (!table) return;
    const int32_t id = enemyShipId;
    enemyConfigData = id == -1 ? table->GetRandomConfigData()
                               : table->GetConfigData([id](const EnemyShipConfigData& row) { return row.id == id; });
}

void SelectEncounterContent::StarCountdown() {
    countdownTimer = 10;
    BaseEncounterContent::StarCountdown();
}

void SelectEncounterContent::UpdateTimeText(float rate) { WriteTimeText(rate, "剩余思考时间："); }

void SelectEncounterContent::OnClick(engine::Button* btn) {
    if (!btn) return;
    const std::string& name = btn->gameObject()->name();
    GameMgr* mgr = GameMgr::Instance();
    if (name == "ConfirmBtn") {
        UIManager::Instance()->ShowLayer<EncounterDlg>(
            EncounterDlg::EncounterArgs{EncounterDlg::EncounterStep::FightStep, enemyShipId});
        mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy17);
        SendStarStatistic("Battle", "1");
    } else if (name == "CancelBtn") {
        EventManager::Instance()->TriggerEvent(CompleteEvent, false);
        UIManager::Instance()->HideLayer<EncounterDlg>();
        mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy16);
    }
}

}  // namespace game
