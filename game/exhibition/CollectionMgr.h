#pragma once
// The mine area beside the collector: its mineral points, the airship's
// trips and what they credit, and the alien raids on the point being mined.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BaseArchitecture;
class CollectionAirship;
class EneryAttack;
class LittleMonster;

enum class EMineralPointState : int32_t {
    Free = 0,
    RecoveredIng = 1,
    Recovered = 2,
};

// One mineral point, on a child of "Mine".
class MineralPoint : public engine::Behaviour {
public:
    std::shared_ptr<MineralConfigData> mData;
    EMineralPointState mState = EMineralPointState::Free;
    int32_t mMineralNum = 0;
    // Seconds a mined point takes to grow back.
    float cd = 30;
    float curTime = 0;
    glm::vec3 mOneVec{1, 1, 1};
    glm::vec3 mZeroVec{0, 0, 0};
    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::GameObject> qifeng_xingxiang;
    engine::Ref<engine::GameObject> jingshi;
    engine::Sequence seq;

    EMineralPointState GetState() const { return mState; }
    int32_t GetMineralNum() const { return mMineralNum; }

    // Random yaw, hidden, then grows in `index` seconds later.
    void Init(std::shared_ptr<MineralConfigData> data, int32_t index);
    void StopMove();
    void SetStateRecoverIng() { mState = EMineralPointState::RecoveredIng; }
    // Mined: hidden until it grows back.
    void Refresh();
    void AgainCreate();
    std::string GetMineralIcon() const;
    int32_t GetMineralId() const;
    void Clear();
    void Update() override;

private:
    void ShowParts(bool show);
};

// What the raid asks of the turrets' guns. The battery manager registers
// itself with SetRaidGuns at its set-up; without one no raid is armed.
class IRaidGuns {
public:
    virtual ~IRaidGuns() = default;
    // Some turret stands at level 1 or more.
    virtual bool IsUnlockBattery() = 0;
    // Every built gun opens fire on the looting raider.
    virtual void AllAttack() = 0;
    virtual void StopAllAttack() = 0;
};

class CollectionMgr : public MonoSingleton<CollectionMgr> {
public:
    std::shared_ptr<MineralConfigDatabase> mineralConfigs;
    std::shared_ptr<AirshipConfigDatabase> airshipCfgs;
    // One per child of "Mine", in child order; empty while the area is not set up.
    std::vector<engine::Ref<MineralPoint>> mineralPoints;
    engine::Ref<CollectionAirship> airShop;
    // The current raider; reads null once it is removed.
    engine::Ref<EneryAttack> alienEnery;
    std::shared_ptr<AlienEneryConfigDatabase> alienEneryCfgs;
    // The collector, a MetalDivertorArchitecture.
    engine::Ref<BaseArchitecture> mBaseArchitecture;
    bool isLootSuc = false;
    bool isShowAlien = false;
    bool IsAttackTime = false;
    bool isDownTime = false;
    std::vector<engine::Ref<LittleMonster>> mListLittleMonster;
    int32_t tempNum = 0;
    int32_t targetNum = 6;
    std::vector<glm::vec3> orangePos;

    // The collector's converter material per minute, which the collector
    // writes whenever it works its rates out.
    float collectorProduction = 0;

    // Scene set-up, after the battery manager's.
    void Init();
    void InitData();
    bool IsUnLockClooectionArea() const;
    // The collector has reached level 1.
    void UnLockMinerArea();
    void InitAllMineral(engine::Transform* mine);
    void InitCollectionAirship(engine::Transform* mine);
    // Starts the raid countdown when a battery is built.
    void RefrishAttackTime();
    void StartUpdateTime();
    // The airship's next trip, unless the stock is full.
    void Collection();
    MineralPoint* FindCollectionPoint() const;
    MineralPoint* FindCollectingPoint() const;
    std::vector<MineralPoint*> FindLittleMonsterCollectionPoint() const;
    bool IsRecovering() const;
    // Credits a finished trip and sends the airship out again 2 s later.
    void CollectionComplete(MineralPoint* mineral);
    float AireshapCollectime();
    float ProdectAward() const;
    void AwardExtra();
    float AlienLoss();
    float AienCollectime();
    std::vector<GoodsInfo> mGoodsInfo();
    engine::Routine UpdateTime();
    void LootComplect(MineralPoint* mineral);
    void LittleMonsterBack();
    std::shared_ptr<MineralConfigData> GetMineralCfgById(int32_t id) const;
    std::vector<std::shared_ptr<MineralConfigData>> GetMineralCfgs() const;
    int32_t GetMineralNumById(int32_t id) const;
    bool ConversionDevice(int32_t goodsId, int32_t num) { (void)goodsId, (void)num; return false; }
    engine::Routine MonterAttackTime();
    // Arms a raid at once: the end of the material-collection guide.
    void NewGuideShowAlien() { IsAttackTime = true; }
    // Tears the area down when the station scene is left for a level.
    void Clear();
    void ShowAlien();
    engine::Routine ShowBlack();
    void ShowHeiDong(bool isShow);
    glm::vec3 MonsterBornPos() const;
    void StartSendLittleMonster();
    void InitLittleMonsterValue();
    engine::Routine CloneLittleMonster();
    void AlienBackHome();
    std::shared_ptr<AirshipConfigData> mNowAirshipCfg();
    std::shared_ptr<AlienEneryConfigData> mNowAlienCfg();
    bool CanShowAlien();
    // Index i with the chance weights[i] / sum; the last index when none is drawn.
    static int32_t GetRandomWeightedIndex(const std::vector<float>& weights);
    // The same with the draw from lo to hi (both included) given.
    static int32_t GetRandomWeightedIndex(const std::vector<float>& weights,
                                          const std::function<float(float lo, float hi)>& draw);
    float OfflineProdect() const;
    // The collector is being built or upgraded.
    bool isBuild() const;

    void Update() override;

    void SetRaidGuns(IRaidGuns* guns) { mRaidGuns = guns; }
    IRaidGuns* RaidGuns() const { return mRaidGuns; }

private:
    IRaidGuns* mRaidGuns = nullptr;
    // The waits Clear stops: none of them may act on a cleared area.
    engine::RoutineHandle mAirshipWait;
    engine::RoutineHandle mTripWait;
    engine::RoutineHandle mCountdown;
    engine::RoutineHandle mRaidStart;
    engine::RoutineHandle mSending;
    engine::Routine CreateAirship(engine::Transform* mine);
    int32_t StockSum() const;
    int32_t StockLimit() const;
};

// A copy of the template at `path` under `parent`; null, with an error that
// names the path, when the template is missing.
engine::GameObject* CreateFromTemplate(const std::string& path, engine::Transform* parent);

}  // namespace game
