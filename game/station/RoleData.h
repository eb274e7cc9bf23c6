#pragma once
// The saved station workers, and the station-defense counters kept with them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/config/ConfigEnums.h"
#include "game/config/RowIds.h"
#include "game/core/BaseData.h"
#include "game/core/DateTime.h"
#include "game/core/SharedFields.h"
#include "game/hangar/WarInfo.h"

namespace game {

struct SpacemanInfo {
    int32_t id = 0;
    std::string name;
    bool isMan = false;
    QualityEnum qualityEnum = QualityEnum::Common;
    std::string explain;
    std::string unlockText;
    float blood = 0;
    int32_t totalBlood = 0;
    int32_t atk = 0;
    int32_t stamina = 0;
    int32_t totalStamina = 0;
    float moveSpeed = 0;
    int32_t easterTime = 0;
    int32_t atkDistance = 0;
    float atkInterval = 0;
    int32_t offWarRestore = 0;
    bool isUnlock = false;
    bool isCanUse = false;
    glm::vec3 worldPos{0, 0, 0};
    // Date-time ticks of the game clock.
    int64_t dieTime = 0;
    bool isInBuild = false;
    int32_t buildId = 0;
    BuildType buildType = BuildType::BuildShip;
    float remainSleepTime = 0;
    float totalSleepTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id, engine::IdOf(RowIds<SpacemanConfigDatabase>::Set("spaceman row")).Identifies());
        v("name", name);
        v("isMan", isMan);
        v("qualityEnum", qualityEnum, engine::Members(QualityEnum::Common, QualityEnum::Super, "a quality"));
        v("explain", explain);
        v("unlockText", unlockText);
        v("blood", blood, engine::AtLeast(0));
        v("totalBlood", totalBlood, engine::Count());
        v("atk", atk, engine::Count());
        v("stamina", stamina, engine::Count());
        v("totalStamina", totalStamina, engine::Count());
        v("moveSpeed", moveSpeed, engine::Range(0, 1000));
        v("easterTime", easterTime, engine::Range(0, 86400));
        v("atkDistance", atkDistance, engine::Range(0, 1000));
        v("atkInterval", atkInterval, engine::Range(0, 3600));
        v("offWarRestore", offWarRestore, engine::Count());
        v("isUnlock", isUnlock);
        v("isCanUse", isCanUse);
        // A worker lost out of the station is put back where new ones appear.
        v("worldPos", worldPos, StationPosition().ResetTo(kWorkerSpawnPos));
        v("dieTime", dieTime, engine::Range(0, DateTime::MaxTicks));
        v("isInBuild", isInBuild);
        v("buildId", buildId, engine::AtLeast(0));
        v("buildType", buildType, engine::Members(BuildType::BuildShip, BuildType::BuildFloor, "a build type"));
        // A sleep ends a frame past 0: a little below 0 is slept out, as 0 is.
        v("remainSleepTime", remainSleepTime, engine::Range(-86400, 1e7));
        v("totalSleepTime", totalSleepTime, engine::Range(0, 1e7));
    }
};

class RoleData : public BaseData<RoleData> {
public:
    // Shared with the spacemen made from them.
    std::vector<std::shared_ptr<SpacemanInfo>> spacemanInfoList;
    // The war records, shared with the pirates and defense buildings using them.
    std::vector<std::shared_ptr<EnemyInfo>> enemyInfoList;
    std::vector<std::shared_ptr<TurretInfo>> turretInfoList;
    std::vector<std::shared_ptr<ElectricInfo>> electricInfoList;
    int32_t initEnemyNum = 0;
    int32_t defeatEnemyNum = 0;
    int32_t retreatEnemyNum = 0;
    int32_t warScore = 0;
    int32_t continueWin = 0;
    int32_t continueFail = 0;

    // The first saved spaceman with that id, or null.
    std::shared_ptr<SpacemanInfo> GetSpacemanInfo(int32_t id) const;
    void ResetData();

    void VisitFields(engine::Visitor& v) {
        v("spacemanInfoList", spacemanInfoList);
        v("enemyInfoList", enemyInfoList);
        v("turretInfoList", turretInfoList);
        v("electricInfoList", electricInfoList);
        v("initEnemyNum", initEnemyNum, engine::Count());
        v("defeatEnemyNum", defeatEnemyNum, engine::Count());
        v("retreatEnemyNum", retreatEnemyNum, engine::Count());
        // Wins push it up and losses down, each by its streak: any value is one.
        v("warScore", warScore, engine::Any("a score, below 0 after losses"));
        v("continueWin", continueWin, engine::Count());
        v("continueFail", continueFail, engine::Count());
    }
};

}  // namespace game
