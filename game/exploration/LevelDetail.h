#pragma once
// The level detail: title, targets with the stars won, the win reward, the
// stamina cost, the six prop slots and the explore button, which spends the
// stamina once and goes into the level behind the loading cover.

#include <array>
#include <memory>

#include "engine/core/GameObject.h"
#include "game/config/ExplorationRows.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelTypes.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class LevelDetailPropUI;
class LevelResContent;
class LevelTargetUI;

class LevelDetail : public BaseLayer {
public:
    static constexpr int32_t PropSlotCount = 6;

    engine::Ref<engine::Text> levelTitleText;
    engine::Ref<engine::Text> exploreStaminaText;
    engine::Ref<engine::Text> sweepStaminaText;
    engine::Ref<LevelTargetUI> levelTargetUI;
    engine::Ref<LevelResContent> resContent;
    engine::Ref<engine::Button> freeSweepBt;
    engine::Ref<engine::Button> ticketSweepBt;
    engine::Ref<engine::Text> freeCountText;
    engine::Ref<engine::GameObject> sweepPanel;
    std::array<engine::Ref<LevelDetailPropUI>, PropSlotCount> propSlots;
    LevelIdx curLevelIdx;
    std::shared_ptr<LevelDataFields> curLevelData;
    // The level map clears it each time it opens the detail.
    bool IsThrowLevelResultDlg = false;
    std::shared_ptr<LevelConfigData> levelConfigData;
    bool isClickStartBt = false;

    void InitProperty() override;
    // The parameter is a LevelIdx; anything else only shows the dialog.
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    void StartRisk();
    void OnExploreBtClick();
    void OnCloseBtClick();
    void UpdateResContent();
    void UpdateStaminaText();
    // The sweep buttons and their texts belong to the sweeps.
    void UpdateSweep() {}
    void UpdateProps();

    static std::string LevelTitle(const LevelIdx& idx);
};

}  // namespace game
