#pragma once
// The level detail's ticket sweep panel: how many sweeps, what they cost in
// stamina and tickets, the reward of one, and the sweep itself, which pays
// through the sweep reward dialog.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/ExplorationRows.h"
#include "game/exploration/LevelTypes.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace game {

class LevelResContent;

class LevelDetailSweepPanel : public engine::Behaviour {
public:
    engine::Ref<LevelResContent> content;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> staminaText;
    engine::Ref<engine::Text> ticketText;
    int32_t mCount = 1;
    std::shared_ptr<LevelConfigData> mData;
    LevelIdx mLevelIdx;

    // Once, from the detail dialog's set-up.
    void Init();
    void Show(const std::shared_ptr<LevelConfigData>& data, const LevelIdx& index);
    void UpdateTexts();

    // A whole number of 0 or less becomes 1; any other text changes nothing.
    void OnInputValueChanged(const std::string& text);
    void OnCloseBtClick();
    void OnAddBtClick();
    void OnReduceBtClick();
    // Without enough tickets or stamina nothing happens and the panel stays.
    void OnSweepBtClick();

private:
    bool mInit = false;
};

}  // namespace game
