#pragma once
// The base of the machine buildings: one model set loaded per level, the paid
// build job, the machine completion, the unlock once the floors under the
// machine are finished, and the broken model.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/GoodsInfo.h"
#include "game/station/buildings/BaseBuilding.h"

namespace engine {
class Animator;
}

namespace game {

enum class BreakType : int32_t { Full = 0, Mild = 1, Badly = 2 };

class EnergyBuild : public BaseBuilding {
public:
    static constexpr const char* ModelFolder = "Prefabs/Scene/Build/";

    // The animator of the current finished model, when it carries one.
    engine::Ref<engine::Animator> animator;
    engine::Ref<BaseHeaderBtn> repairBtn;

    // "Prefabs/Scene/Build/<prefab>/<kind>_<level>.prefab", level -1 read as 0.
    static std::string ModelPath(const std::string& prefabName, const std::string& kind, int32_t level);

    void CreateBuildObj() override;
    void CreateBreakObj() override;
    void CheckIsTechnology() override;
    void OnShowNextBuildPart(Row info) override;
    void OnBuildPanelClose(Row info) override;
    // The machines without a level table of their own build from the row.
    void SendTask(Row info) override;
    // The next level is allowed when the technology level reaches the row's gate.
    bool LevelAchieved() override;

    // Slots after the base's.
    virtual void AddCount() {}
    // Pays (once per job) and posts the build job.
    virtual void TaskInfo(float tempTime, const std::vector<GoodsInfo>& goodsInfos);

    void BreakMachine(BreakType breakType);
    // Taps hit the shape of the current finished model.
    void AnewSetCollider();

protected:
    // The completion tap of the machines: the base's completion header
    // (ShowCompleteBtn) calls it.
    void OnCompleteTap() override;
    engine::Routine CompleteAfterModels();
    // The completion of a job that may be a repair (the machine is Badly):
    // the level rises unless it was one; once both new models exist they are
    // revealed with the fireworks and the level-up offer is renewed, then
    // `rest` runs with whether it was a repair.
    void CompleteJob(std::function<void(bool isRepair)> rest);
    engine::Routine ShowWhenLoaded();
    // The row's entry for the next level, or none.
    const ExpendBuildInfo* NextEntry() const;

private:
    void CreateObj(const std::string& tempName);
    // Counts model loads, so a late answer for an older request is dropped.
    int32_t loadSerial = 0;
};

}  // namespace game
