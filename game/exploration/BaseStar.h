#pragma once
// The stars of a level: ringed by scan segments that the ship's beam fills
// one after the other; when all are full the star is explored, a reward
// flies to the HUD and "StarExplored" is raised. A star left alone for a
// while loses its partial progress.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/exploration/LevelObjects.h"
#include "game/exploration/MonsterPool.h"

namespace game {

class StarProgressUnit;

enum class StarEnum : int32_t {
    AntNestStar = 0,
    BeeStar = 1,
    BlackSoilStar = 2,
    BlueStar = 3,
    DarkStar = 4,
    DustStar = 5,
    HotStar = 6,
    PinkStar = 7,
    PlantStar = 8,
    RedRockStar = 9,
    SpiralStar = 10,
};

class BaseStarData : public engine::Behaviour {
public:
    // Degrees per frame by which the model turns.
    float rotateSpeed = 0;
    // Seconds of beam time one segment needs at scan speed 1.
    float exploreTime = 2;
    // Seconds after the ship has left before partial progress is wiped.
    float exploreClearTime = 30;
    // From the star's sphere collider at Init; sizes the explored effect.
    int32_t radius = 0;

    void VisitFields(engine::Visitor& v) override;
};

class BlueStarData : public BaseStarData {};
class HotStarData : public BaseStarData {};
class AntNestStarData : public BaseStarData {};
class PinkStarData : public BaseStarData {};
class PlantStarData : public BaseStarData {};
class RedRockStarData : public BaseStarData {};
class SpiralStarData : public BaseStarData {};

struct BlackSoilStarSpeedUpData {
    float progress = 0;
    float addSpeed = 0;
    float continueTime = 0;
    void VisitFields(engine::Visitor& v);
};

class BlackSoilStarData : public BaseStarData {
public:
    std::vector<BlackSoilStarSpeedUpData> speedUpDataArr;
    void VisitFields(engine::Visitor& v) override;
};

struct MonsterSpawnData {
    MonsterType monsterType = MonsterType::StudMonster;
    int32_t monsterCount = 0;
    void VisitFields(engine::Visitor& v);
};

struct BeeStarMonsterSpawnData {
    float spawnProgress = 0;
    std::vector<MonsterSpawnData> spawnMonsterArr;
    void VisitFields(engine::Visitor& v);
};

class BeeStarData : public BaseStarData {
public:
    std::vector<BeeStarMonsterSpawnData> monsterSpawnDataArr;
    void VisitFields(engine::Visitor& v) override;
};

class BaseStar : public engine::Behaviour, public ILevelObj {
public:
    engine::Ref<BaseStarData> StarData;
    StarEnum starType = StarEnum::BlueStar;
    std::vector<engine::Ref<StarProgressUnit>> starProgressUnitArr;
    bool isExploring = false;
    float curExploreTime = 0;
    float clearExploreTime = 0;
    bool IsExploringSuccess = false;
    std::vector<StarProgressUnit*> hasExploredUnitList;
    bool isStartClearProgress = false;
    engine::Ref<engine::Transform> rotateStar;

    void Update() override;
    void Init() override;
    void StartAction() override {}
    void StopAction() override {}
    // On each physics step the star spends under the ship's beam.
    virtual void Exploring();
    // The star has left the beam's volume: the wipe countdown starts.
    virtual void ExitExplore();
    virtual void ExploreSuccess();

    void OnProgressUnitExplored(StarProgressUnit* unit);
    void ShowExploreEffect();
    void CreatRes();
    void ClearAllProgressUnit();

    void VisitFields(engine::Visitor& v) override;

    // The time of one scanning step: the scan runs in the physics steps.
    static float StepTime();
};

class BlueStar : public BaseStar {};
class HotStar : public BaseStar {};
class AntNestStar : public BaseStar {};
class BlackSoilStar : public BaseStar {};
class PinkStar : public BaseStar {};
class PlantStar : public BaseStar {};
class RedRockStar : public BaseStar {};
class SpiralStar : public BaseStar {};

// Hands out its spawn entries as the scan passes their thresholds; making
// the monsters is not settled, so the entries make none.
class BeeStar : public BaseStar {
public:
    engine::Ref<BeeStarData> beeStarData;
    int32_t creatMonsterIdx = 0;

    void Init() override;
    void Update() override;
    void CreatMonster(const std::vector<MonsterSpawnData>& monsterSpawnDataArr);
};

}  // namespace game
