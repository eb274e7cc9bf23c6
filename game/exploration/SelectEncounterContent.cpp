/*
 * Fills the offer page of a battle encounter and turns the player's choice into the next step.
 * Awake finds the property rows and wires the buttons, so it has to run before Show, which stores
 * the enemy id and calls Refresh. Refresh reads the enemy's row and the ship's own row for the
 * saved level and writes them out in pairs. A click then either opens the fight step with the
 * stored id or raises CompleteEvent with false.
 */
#include "game/exploration/SelectEncounterContent.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "game/exploration/EncounterDlg.h"
#include "game/exploration/PropertyContainer.h"
#include "game/exploration/RiskShipManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(SelectEncounterContent);

namespace {

engine::Ref<PropertyContainer> PropertyRow(engine::Transform* root, const char* path) {
    // A missing node, or a node without the component, gives an empty ref, which Compare skips.
    engine::Transform* t = root->Find(path);
    return engine::Ref<PropertyContainer>(t ? t->gameObject()->GetComponent<PropertyContainer>() : nullptr);
}

// One figure of each ship, each marked against the other.
void Compare(PropertyContainer* self, PropertyContainer* other, float own, float enemy) {
    // Both figures are rounded before they are compared, so the marks agree with the text: 10.4
    // against 9.6 shows 10 and 10 with status 0, while 12 against 9 gives 1 and -1.
    const int32_t a = engine::Mathf::RoundToInt(own), b = engine::Mathf::RoundToInt(enemy);
    const int32_t status = a > b ? 1 : a < b ? -1 : 0;
    if (self) self->SetValue(std::to_string(a), status);
    if (other) other->SetValue(std::to_string(b), -status);
}

}  // namespace

void SelectEncounterContent::Awake() {
    BaseEncounterContent::Awake();
    engine::Transform* root = transform();
    selfCeContainer = PropertyRow(root, "Self/Ce");
    selfBloodContainer = PropertyRow(root, "Self/Blood");
    selfLuckContainer = PropertyRow(root, "Self/Luck");
    otherCeContainer = PropertyRow(root, "Other/Ce");
    otherBloodContainer = PropertyRow(root, "Other/Blood");
    otherLuckContainer = PropertyRow(root, "Other/Luck");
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
    auto own = RiskShipManager::ShipConfigOfSavedLevel();
    // With either row missing nothing is written, and the six rows keep what they showed before.
    if (!enemyConfigData || !own) return;
    const EnemyShipConfigData& enemy = *enemyConfigData;
    Compare(selfCeContainer.get(), otherCeContainer.get(), own->ce, enemy.ce);
    Compare(selfBloodContainer.get(), otherBloodContainer.get(), own->blood, enemy.blood);
    Compare(selfLuckContainer.get(), otherLuckContainer.get(), own->luck, enemy.luck);
}

void SelectEncounterContent::StarCountdown() {
    // Set ahead of the base call, so the countdown starts with this length.
    countdownTimer = 10;
    BaseEncounterContent::StarCountdown();
}

void SelectEncounterContent::UpdateTimeText(float rate) { WriteTimeText(rate, "剩余思考时间："); }

void SelectEncounterContent::OnClick(engine::Button* btn) {
    if (!btn) return;
    const std::string& name = btn->gameObject()->name();
    GameMgr* mgr = GameMgr::Instance();
    // Buttons with other names are ignored.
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
