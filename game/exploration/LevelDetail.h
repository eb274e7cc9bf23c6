#pragma once
// The level detail: title, targets with the stars won, the win reward, the
// stamina cost, the six prop slots and the explore button, which spends the
// stamina once and goes into the level behind the loading cover. A level won
// with three stars can be swept: free a few times a day, or for tickets
// through the sweep panel.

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
class LevelDetailSweepPanel;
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
    engine::Ref<LevelDetailSweepPanel> sweepPanel;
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
    // More than two stars won.
    bool IsFullStar();
    void UpdateFreeCountText();
    // The free button while free sweeps are left today, else the ticket button.
    void UpdateBts();
    void ShowSweepPanel();
    void OnFreeSweepBtClick();
    void OnTicketSweepBtClick();
    void UpdateProps();

    static std::string LevelTitle(const LevelIdx& idx);
};

}  // namespace game
