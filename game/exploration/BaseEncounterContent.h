#pragma once
// The base of the encounter dialog's pages: the shared countdown, and what a
// missed encounter does when it runs out.

#include "game/exploration/GalaxyEventContent.h"

namespace game {

class BaseEncounterContent : public GalaxyEventContent {
public:
    static constexpr const char* CompleteEvent = "EncounterEventComplete";

    // Hides the dialog and says why; the encounter ends, missed, once.
    void OnTimeUp() override;
};

}  // namespace game
