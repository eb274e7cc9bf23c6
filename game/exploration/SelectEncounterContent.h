#pragma once
// The first step of a battle encounter: an enemy ship offers a fight, with
// ten seconds to choose between fighting and withdrawing.

#include <cstdint>
#include <memory>

#include "game/config/ExplorationRows.h"
#include "game/exploration/BaseEncounterContent.h"

namespace game {

class SelectEncounterContent : public BaseEncounterContent {
public:
    int32_t enemyShipId = -1;
    std::shared_ptr<EnemyShipConfigData> enemyConfigData;

    void Awake() override;
    // The enemy ship's id, or none for a random one.
    void Show(const std::any& info) override;
    // Looks the enemy up; the page shows nothing of it.
    void Refresh();
    void StarCountdown() override;
    void UpdateTimeText(float rate) override;
    // "ConfirmBtn" fights, "CancelBtn" withdraws.
    void OnClick(engine::Button* btn);
};

}  // namespace game
