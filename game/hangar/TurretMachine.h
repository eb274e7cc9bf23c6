#pragma once
// The turret building: spacemen build and raise it over the Turret table's
// levels, paid from the goods store; outside an assault it heals its turret
// and, once the turret is destroyed, offers a free repair job.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/station/buildings/LevelMachine.h"

namespace game {

class Turret;

class TurretMachine : public LevelMachine<TurretConfigDatabase> {
public:
    float repairTime = 0;
    engine::Ref<Turret> turret;

    void RepairTask() override;
    void TaskInfo(float tempTime, const std::vector<GoodsInfo>& goodsInfos) override;
    // The once-only report of this completion, by the level reached.
    void Statistics();

    void Start() override;
    void Update() override;

    Turret* GetTurret();

protected:
    void OnCompleteTap() override;
};

}  // namespace game
