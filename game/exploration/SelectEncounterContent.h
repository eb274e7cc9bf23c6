#pragma once
// The first step of a battle encounter: an enemy ship offers a fight, with
// ten seconds to choose between fighting and withdrawing.

#include <cstdint>
#include <memory>

#include "game/config/ExplorationRows.h"
#include "engine/core/Object.h"
#include "game/exploration/BaseEncounterContent.h"

namespace game {

class PropertyContainer;

// Parts: the six property rows "Self/Ce", "Self/Blood", "Self/Luck",
// "Other/Ce", "Other/Blood", "Other/Luck".
class SelectEncounterContent : public BaseEncounterContent {
public:
    int32_t enemyShipId = -1;
    std::shared_ptr<EnemyShipConfigData> enemyConfigData;
    engine::Ref<PropertyContainer> selfCeContainer, selfBloodContainer, selfLuckContainer;
    engine::Ref<PropertyContainer> otherCeContainer, otherBloodContainer, otherLuckContainer;

    void Awake() override;
    // The enemy ship's id, or none for a random one.
    void Show(const std::any& info) override;
    // Looks the enemy up and sets the two ships' attack, hit points and
    // luck side by side, the better of each pair marked.
    void Refresh();
    void StarCountdown() override;
    void UpdateTimeText(float rate) override;
    // "ConfirmBtn" fights, "CancelBtn" withdraws.
    void OnClick(engine::Button* btn);
};

}  // namespace game
