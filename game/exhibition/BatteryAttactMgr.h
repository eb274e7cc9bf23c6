#pragma once
// The mine area's batteries: the turret architectures and their guns, started
// and stopped together for a raid, each firing with its own level's damage
// and interval. A turret whose build or upgrade is running fires nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/MonoSingleton.h"
#include "game/exhibition/CollectionMgr.h"

namespace game {

class BatteryAttact;
class TurretArchitecture;

class BatteryAttactMgr : public MonoSingleton<BatteryAttactMgr>, public IRaidGuns {
public:
    // Damage and seconds between shots of every gun under the version switch.
    static constexpr int32_t kVersionHurt = 5;
    static constexpr float kVersionInterval = 0.5f;

    std::shared_ptr<BatteryConfigDatabase> mBatteryConfigs;
    // The gun of each turret, by the turret's config id.
    std::map<int32_t, engine::Ref<BatteryAttact>> mBatterDic;
    std::vector<engine::Ref<TurretArchitecture>> mTurretList;
    // Under the version switch: the guns under "BatteryObj", keyed 1, 2, 3, ...
    std::map<int32_t, engine::Ref<BatteryAttact>> tempDic;

    void Init();
    // After a turret's build: its model, and so its gun, is new.
    void UpdateModelList();
    void AllAttack() override;
    void StopAllAttack() override;
    bool IsUnlockBattery() override;
    int32_t TurretRate(int32_t id) const;
    int32_t TurretHurt(int32_t id) const;
    int32_t TurretLv(int32_t id) const;
    // The version switch's guns: gathered, started, stopped.
    void TempInt();
    void StartShoot();
    void Stophpoot();

    void OnDestroy() override;

private:
    TurretArchitecture* Turret(int32_t id) const;
    // Built, not under a build, and with its gun in place.
    BatteryAttact* ReadyGun(TurretArchitecture* turret) const;
};

}  // namespace game
