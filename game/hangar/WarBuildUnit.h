#pragma once
// What the turret and the accumulator share as war units: the saved record
// of the building (found by its type and id, else made from its level's
// row), the health bar, the hit that breaks or destroys, the heal and the
// restore of the break state at load.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/hangar/BaseWarBuild.h"
#include "game/hangar/WarUnit.h"
#include "game/station/ConstructInfo.h"

namespace game {

class BaseCanvas;

template <class InfoT>
class WarBuildUnit : public BaseWarBuild, public IWarUnit, public IWarBuild {
public:
    engine::Ref<BaseCanvas> canvas;
    std::shared_ptr<InfoT> info;
    BreakType breakType = BreakType::Full;

    float Blood() override;
    bool BeAttacked(engine::Transform* attacker) override;
    BreakType GetBreakType() override { return breakType; }
    void SetBreakType(BreakType type) override { breakType = type; }
    void AddCanvas() override;

    // The record: held, saved, or made from the level's row; none while the
    // building is unbuilt.
    std::shared_ptr<InfoT> Info();
    std::shared_ptr<InfoT> GetSaveInfo();
    std::shared_ptr<InfoT> CreatInfo();
    // Heals; true once whole, which ends a break. A destroyed unit is not healed.
    bool AutoAddBlood(float amount);
    // The building's heal while no assault runs: while the health lies
    // strictly between 0 and the maximum, every 0.3 s on `clock` a tenth of
    // the whole maximum (integer division). True on the tick that makes it whole.
    bool HealTick(float& clock, float dt);
    // The break state from the saved health.
    void OnSetConstructInfo();

protected:
    // The saved list of this kind of record.
    virtual std::vector<std::shared_ptr<InfoT>>& SavedList() = 0;
    // The values of a level's row; false when the table has none.
    virtual bool TakeLevelRow(InfoT& record, int32_t level) = 0;
    // A hit taken (before its damage).
    virtual void OnHitTaken() {}
    // The effects of a destroying hit, before the destruction.
    virtual void OnKilledByHit() { AddBombEffect(); }
    std::shared_ptr<ConstructInfo> BuildingRecord() const;
    void UpdateCanvas();
    void HideCanvas();
};

}  // namespace game
