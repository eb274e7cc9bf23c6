#pragma once
// The exploration levels' manager. So far: whether a level scene is shown,
// the station side of the switch to a level and back, and the guided first
// level's entry, whose scene comes with the levels.

#include <string>

#include "game/core/NormalSingleton.h"
#include "game/exploration/LevelTypes.h"

namespace game {

class LevelManager : public NormalSingleton<LevelManager> {
public:
    // True while a level scene is shown; start-up clears it.
    bool IsInLevelScene = false;
    // Seconds between entering the last level scene and coming back to the
    // station, never below 0 (0 before any level trip); the level trips set it.
    float levelGameSceneTotalTime = 0;

    float LevelGameSceneTotalTime() const { return levelGameSceneTotalTime > 0 ? levelGameSceneTotalTime : 0; }

    // Before a level scene loads: the station's scene managers let go of
    // their objects, and the exit time is stamped so that the time spent in
    // the level is credited once, by the set-up on return.
    void ClearGameScene();
    // Back in the station scene: its managers are set up again, in order.
    void OnGameSceneLoaded();

    // Loads the guided first level; until the level scenes exist it logs
    // that there is none and the station stays.
    void LoadGuideLevelScene();

    // "3" is (3, 1, 0), "2_5" (2, 5, 0), "1_2_3_9" (1, 2, 3); a part that is
    // not a number keeps its default and is logged.
    static LevelIdx ConvertLevelIdx(const std::string& text);
    // The saved result of a won level, or null.
    const LevelTarget* GetLevelResult(const LevelIdx& idx) const;
};

}  // namespace game
