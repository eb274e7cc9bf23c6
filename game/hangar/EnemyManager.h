#pragma once
// The pirate assault: the spawn points and their black holes, the size and
// strength of a wave, its pirates made one a second, its counters in the
// spacemen's saved record, and the result dialog once every pirate is
// destroyed or gone. Nothing in the game starts a wave; the host may, by
// messages to this object ("SetSpawnPosList", "EnemyAssault", "LoadEnemyData").
// The flag `isInAssaultEvent` is read all the same: turrets fire only while
// it is set, and healing and repairs wait for it to clear.

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/GoodsInfo.h"
#include "game/core/MonoSingleton.h"
#include "game/hangar/WarInfo.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Enemy;

class EnemyManager : public MonoSingleton<EnemyManager> {
public:
    static constexpr const char* PiratePath = "Prefabs/Scene/Role/Pirate.prefab";
    static constexpr const char* BlackHolePath = "Prefabs/Scene/Role/heidong.prefab";

    std::shared_ptr<EnemyConfigDatabase> enemyConfig;
    float timer = 0;
    float enemyEventPercent = 0;
    std::vector<glm::vec3> spawnPosList;
    std::vector<engine::Ref<engine::GameObject>> blackHoleList;
    // The wave's pirates not yet removed, in the order they were made.
    std::vector<engine::Ref<Enemy>> enemyList;
    bool isInAssaultEvent = false;
    bool isShowWarResultDlg = false;
    // The running wave came back from the save: it ends when no pirate is
    // left, whether or not its saved counters add up.
    bool isRestoredWave = false;
    std::shared_ptr<EnemyRewardConfigDatabase> rewardDataBase;

    void Init() {}
    void SetSpawnPosList();
    void LoadEnemyData();
    void EnemyAssault();
    bool IsHaveElectricBuild();
    void CreatBlackHoles();
    void ShowBlackHoles();
    void HideBlackHoles();
    void CameraLookEnemy();
    void CreatEnemyInfoList(int32_t enemyCount);
    engine::Routine CreatNewEnemyGroup(std::vector<std::shared_ptr<EnemyInfo>> enemyInfoArr);
    void CreatEnemy(std::shared_ptr<EnemyInfo> enemyInfo);
    // The nearest living spaceman, the first of equals; null when none lives.
    engine::Transform* GetNearestSpaceman(engine::Transform* enemy);
    // The turret buildings whose turret has health left, in list order.
    std::vector<engine::Transform*> GetAliveTurretList();
    int32_t GetInitEnemyCount();
    int32_t CalculateEnemyAtk();
    int32_t CalculateEnemyBlood();
    float GetWarDifficultyRate();
    void RemoveEnemyFromList(Enemy* enemy);
    // The end of the wave: the result 2 s after every pirate is counted.
    void CheckRemainEnemyNum();
    // A win pays nothing: no list.
    std::optional<std::vector<GoodsInfo>> GetEnemyReward() { return std::nullopt; }
    std::optional<std::vector<GoodsInfo>> GetWinReward() { return std::nullopt; }
    void SetRewardDataBase();
    // A new list of the pirates with health left, in list order.
    std::vector<Enemy*> GetAliveEnemyList() const;
    // The war is over.
    void ResetManager();

private:
    void UpdateEnemyCounter();
    // A pirate that never came: the wave counts one fewer.
    void DropFromWave(const std::shared_ptr<EnemyInfo>& enemyInfo, const std::string& why);
    engine::Routine WarningTip();
};

}  // namespace game
