#pragma once
// The exploration levels' manager: which level runs, the level templates and
// rows, saved results and stars, the switch from the station scene to a level
// scene and back, the time spent away and the level reports.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/config/ExplorationRows.h"
#include "game/core/NormalSingleton.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelTypes.h"

namespace game {

class CameraFollow;
class MonsterProprety;

class LevelManager : public NormalSingleton<LevelManager> {
public:
    // Templates looked up so far, by level text; a missing one is kept as none.
    std::map<std::string, std::shared_ptr<engine::Prefab>> levelPrefabDict;
    LevelIdx CurLevelIdx;
    engine::Ref<Level> CurLevel;
    engine::Ref<game::CameraFollow> CameraFollow;
    // True from a level scene's arrival (or the station's clearing for one)
    // until the station scene is back.
    bool IsInLevelScene = false;
    std::function<void()> loadGameSceneCallBack;
    // Real time since start-up when the level scene and the station scene arrived.
    float levelGameSceneTime = 0;
    float enterGameSceneTime = 0;
    float startLevelTime = 0;
    float overLevelTime = 0;
    // A reward display left by the result dialog for the station's return.
    std::function<void()> showRewardAction;

    bool IsLevelStart() const;

    static std::string GetLevelIdxStr(const LevelIdx& idx) { return idx.ToString(); }
    // "2_5" -> (2, 5, 0); missing parts keep (1, 1, 0); extra parts are ignored.
    // A part that is not a whole number is logged and keeps its default.
    static LevelIdx ConvertLevelIdx(const std::string& text);
    static std::string GetLevelPrefabPath(const LevelIdx& idx) { return "Prefabs/Level/Level" + idx.ToString(); }
    static std::string GetNavmeshSceneName(const LevelIdx& idx) { return "Navmesh" + idx.ToString(); }

    std::shared_ptr<engine::Prefab> GetLevelPrefab(const LevelIdx& idx);
    std::shared_ptr<engine::Prefab> LoadLevelPrefab(const LevelIdx& idx);
    // The designed values of a level, read from its template; none (with a
    // notice) when the level has no template.
    std::shared_ptr<LevelDataFields> GetLevelData(const LevelIdx& idx);
    std::shared_ptr<LevelConfigData> GetLevelConfigData(const LevelIdx& idx);
    LevelTarget* GetLevelResult(const LevelIdx& idx);
    static std::vector<SingleLevelTarget> GetCompleteSingleLevelTargets(const LevelTarget* target, const LevelTarget* result,
                                                                        bool isWin);
    static void AddSingleTarget(LevelTargetEnum kind, float value, std::vector<SingleLevelTarget>& list);
    int32_t GetLevelStarNum(const LevelIdx& idx);
    bool IsFirstCompletePass(const LevelIdx& idx) const;

    void LoadGuideLevelScene();
    void LoadLevelScene(const LevelIdx& idx);
    void LoadLevelSceneSimple(const LevelIdx& idx);
    // Before the station scene goes: its managers let go of their objects,
    // and the exit time is stamped once per trip, so that the time spent in
    // the levels is credited once by the set-up on return.
    void ClearGameScene();
    void LoadNavmeshScene(const LevelIdx& idx);
    void LoadShipAndLevel(const LevelIdx& idx);
    void LoadLevel(const LevelIdx& idx);
    void UnloadLevel();
    void UnloadOldLevel();
    // A monster of the record's kind from the monster pool at pos; none for a kind without a template.
    engine::GameObject* CreatMonster(const MonsterProprety& proprety, const glm::vec3& pos);
    void LoadGameScene(std::function<void()> callback);
    void OnLevelSceneLoaded(engine::Scene* scene);
    void OnNavmeshSceneLoaded(engine::Scene* scene);
    // Back in the station scene: its managers are set up again, in order.
    void OnGameSceneLoaded(engine::Scene* scene = nullptr);

    void LevelStatisticsStart(const std::string& level);
    void LevelStatisticsOver(const std::string& level, bool isWin);

    // Seconds spent outside the station scene on the last trip, never below 0.
    float LevelGameSceneTotalTime() const;

private:
    // Whether the level's template and the level scene exist (logged when not).
    bool HasLevel(const LevelIdx& idx);
    int32_t mLevelLoadedId = 0, mNavmeshLoadedId = 0, mGameLoadedId = 0;
};

}  // namespace game
