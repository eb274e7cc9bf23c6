#pragma once
// The controller on a level template's root: it wakes the level's objects,
// keeps the run clock, counts kills, scans and ore, opens the exit wormhole,
// decides win and loss and answers the run's result.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/ResEnum.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/BaseStar.h"
#include "game/exploration/LevelTypes.h"

namespace game {

class LevelWarLayer;

// Physics layer masks of a level.
struct LevelMacros {
    static constexpr int32_t StarExploreLayer = 2048;  // layer 11: star scanning
    static constexpr int32_t MapBorderLayer = 4096;    // layer 12: the map's border walls
};

struct LevelEventKey {
    static constexpr const char* MonsterCreat = "MonsterCreat";
    static constexpr const char* MonsterKilled = "MonsterBeKilled";
    static constexpr const char* StarExplored = "StarExplored";
    static constexpr const char* ShipDestroy = "ShipDestroy";
    static constexpr const char* CollectMine = "CollectMine";
    static constexpr const char* SetShipAttackTarget = "SetShipAttackTarget";
    static constexpr const char* UpdateLevelProgress = "UpdateLevelProgress";
    static constexpr const char* AddStarTips = "AddStarTips";
    static constexpr const char* StopLevel = "StopLevel";
    static constexpr const char* AppearWormhole = "AppearWormhole";
    // The level is made and set up: its stars and monsters are known.
    static constexpr const char* LevelCreated = "LevelCreated";
};

// Normal: the wormhole opens after enough scanned stars. Limit: a time limit
// and an ore quota.
enum class LevelMode : int32_t { Normal = 0, Limit = 1 };

// A level's designed values. The template root's LevelData holds them; the
// level manager reads them from a template without making it.
struct LevelDataFields {
    LevelMode levelMode = LevelMode::Normal;
    int32_t timer = 0;
    int32_t collectTotalCount = 0;
    int32_t starCount = 0;
    LevelTarget levelTarget;
    glm::vec3 shipPos{0, 0, 0};
    // The zero vector stands for shipPos.
    glm::vec3 endWormholePos{0, 0, 0};
    int32_t mapLength = 0;

    void VisitFields(engine::Visitor& v);
};

class LevelData : public engine::Behaviour, public LevelDataFields {
public:
    void VisitFields(engine::Visitor& v) override {
        Behaviour::VisitFields(v);
        LevelDataFields::VisitFields(v);
    }
};

struct LevelProgressData {
    int32_t metalCount = 0;  // ore pieces in the level
    int32_t starCount = 0;   // stars that open the wormhole
};

// Ore and stars as one share of the level's progress, half each.
class LevelProgress {
public:
    explicit LevelProgress(LevelProgressData data);
    ~LevelProgress();
    LevelProgress(const LevelProgress&) = delete;
    LevelProgress& operator=(const LevelProgress&) = delete;

    LevelProgressData levelProgressData;
    int32_t metalCount = 0;
    int32_t starCount = 0;
    float metalTotalRate = 0.5f;
    float starTotalRate = 0.5f;
    // The share last raised.
    float progress = 0;

    void OnMetalCollect(ResEnum res, int32_t count);
    void OnStarExplore(BaseStar* star);
    void CalculateProgress();
    void DeleteEvent();

private:
    bool mBound = false;
};

class Level : public engine::Behaviour {
public:
    engine::Ref<game::LevelData> LevelData;
    std::vector<engine::Ref<BaseStar>> StarArr;
    std::vector<engine::Ref<BaseMonster>> MonsterList;
    bool IsStart = false;
    float timer = 0;
    std::vector<BaseStar*> hasExploreStarList;
    int32_t collectMineCount = 0;
    // Weak: a killed monster's object goes at the end of its frame, and the
    // next monster may be made at the same address.
    std::vector<engine::Ref<BaseMonster>> hasKillMonsterList;
    float levelUseTime = 0;
    engine::Ref<LevelWarLayer> levelWarLayer;
    float secondTimer = 0;
    std::unique_ptr<LevelProgress> levelProgress;
    bool isWin = false;

    void Init();
    void Update() override;
    void OnDestroy() override;

    void LevelSuccess();
    void LevelFail();
    void StopLevel();
    LevelTarget GetLevelResult();

    void AppearWormhole();
    int32_t GetMetalMineCount() const;
    void SetLevelProgress();
    void InitLevelObj();
    void BindEvent();
    void DelayShowResultDlg(float delay);

    void OnCreatMonster(BaseMonster* monster);
    void OnKillMonster(BaseMonster* monster);
    void OnExploreStar(BaseStar* star);
    void OnShipDestroy();
    void OnCollectMine(ResEnum kind, int32_t count);

    // The HUD, taken when it has arrived.
    LevelWarLayer* Hud();

private:
    engine::Routine ShowResultLater(float delay);
    void DeleteEvent();
    bool mBound = false;
};

}  // namespace game
