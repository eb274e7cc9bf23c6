#pragma once
// The battle encounter met on the galaxy map: a choice to fight or withdraw,
// the duel, and its result, each a page of this dialog. Nothing in the game
// opens its first step; the pages open the later ones by showing the dialog
// again while it is open.
//
//   UIManager::Instance()->ShowLayer<EncounterDlg>(EncounterDlg::EncounterArgs{EncounterDlg::EncounterStep::FightStep, 3});

#include <any>
#include <cstdint>

#include "game/exploration/BaseEncounterContent.h"
#include "game/exploration/GalaxyStepDlg.h"

namespace game {

class EncounterDlg : public GalaxyStepDlg<BaseEncounterContent> {
public:
    enum class EncounterStep : int32_t { SelectStep = 0, FightStep = 1, ResultStep = 2 };
    struct EncounterArgs {
        EncounterStep step = EncounterStep::SelectStep;
        // The page's argument: the enemy ship id (int32_t) or the outcome (bool).
        std::any args;
    };

    // None, a bare EncounterStep or EncounterArgs.
    void OnShow(const std::any& arg) override;
};

}  // namespace game
