#pragma once
// The war part of an accumulator building: its saved health record, health
// bar, hit anchor and break state. It takes hits but never fires.

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "game/hangar/WarBuildUnit.h"
#include "game/hangar/WarInfo.h"
#include "game/hangar/WarUnit.h"

namespace game {

class AccumulatorMachine;

class Electric : public WarBuildUnit<ElectricInfo> {
public:
    engine::Ref<engine::Transform> beShootPos;
    engine::Ref<AccumulatorMachine> accumulatorMachine;

    void Awake() override;

    // IWarUnit
    float AtkNum() override { return 0; }
    WarUnitEnum UnitEnum() override { return WarUnitEnum::ElectricBuild; }
    engine::Transform* ShootPos() override { return nullptr; }
    engine::Transform* BeShootPos() override { return beShootPos.get(); }
    void Atk(engine::Transform*) override {}

    // IWarBuild
    void OnNormal() override;
    void OnBreak() override;
    void OnBuildDestroy() override;
    // A finished repair: whole again and free to work.
    void OnMaintainOver() override;
    // The record takes the new level's health.
    void OnLevelUp(int32_t level) override;

    void AddBeShootPos();

protected:
    std::vector<std::shared_ptr<ElectricInfo>>& SavedList() override;
    bool TakeLevelRow(ElectricInfo& record, int32_t level) override;
    // Debris follows the explosion 1 s later.
    void OnKilledByHit() override;
};

}  // namespace game
