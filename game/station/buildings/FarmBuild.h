#pragma once
// What the crop fields and the grazieries share: a level table of their own,
// a build job paid when first posted, a production countdown that ripens
// into a collect header, a harvest credited to the food store within its
// room (the rest waits on the building and blocks the next production), and
// the completion that leaves the building ripe at once.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/config/ConfigDatabases.h"
#include "game/station/BaseCollectThing.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/LevelRows.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

template <class Database>
class FarmBuild : public BaseCollectThing {
public:
    using LevelRow = typename Database::RowType;
    static constexpr const char* LevelUpEffectPath = "Prefabs/Scene/effect/Zhiwu_lvup.prefab";

    // The big farm whose door queue the workers pass (scene link).
    engine::Ref<engine::Transform> bigFarm;
    // Seconds of the current production done.
    float timer = 0;
    // The frame tick does nothing before the set-up.
    bool isInit = false;
    float produceTotalTime = 0;

    void VisitFields(engine::Visitor& v) override;

    void ReadXlsx() override { levelRows.Read(); }
    // The row of the current level; an unbuilt building answers row 0.
    std::any GetData() override;
    int32_t GetExp() override;
    bool LevelAchieved() override;
    BaseQueueBuild* GetQueueBuild() override;
    void SendTask(Row info) override;
    void FinishAtOnce() override;
    // A cancelled build or upgrade: back to unbuilt, or to its production.
    void OnCancelBuild() override;

    void OnPlayerClick() override;
    void OnCollectOver() override { OnClickCollect(); }
    void OnSendOver() override {}

    // Starts or continues a production.
    void AutoWork();
    void OnClickCollect();
    void LevelUpEffect();
    engine::Routine RemoveLevelUpEffect(engine::Ref<engine::GameObject> go);
    // The production report: the countdown's press, or the collect tap.
    virtual void Statistics(bool isCollect) = 0;

    void Update() override;

    // The food a collection gives: the remainder, else a full harvest.
    int32_t PendingCount();
    const LevelRow* CurRow() {
        ReadXlsx();
        return levelRows.At(constructInfo->level);
    }
    const LevelRow* NextRow() {
        ReadXlsx();
        return levelRows.At(constructInfo->level + 1);
    }

protected:
    // Replaces the model of the current level (crops or animals).
    virtual void CutModel() = 0;
    // The growth shown at a share of the production (1: ripe).
    virtual void ShowGrowth(float progress) = 0;
    // The ripe look a finish-at-once gives.
    virtual void ShowRipe() = 0;
    // The child shown while unbuilt ("Weed", "Water").
    virtual const char* CoverName() const = 0;
    // The first build of this building costs nothing.
    virtual bool IsFreeBuild() const { return false; }
    virtual void CountCollect() = 0;
    // The statistics text of a posted collect job.
    virtual const char* CollectTaskText() const = 0;
    // After the completion's fireworks.
    virtual void AfterFireworks() = 0;
    virtual void CompleteReport() = 0;

    void OnCompleteTap() override;
    // The collect header over the stand point, its tip `tip`.
    void ShowCollectBtn(int32_t tip);
    void ShowCover(bool shown);
    // A built record found in the work state without a job (a cancel the
    // set-up meets) takes up its production again.
    void RecoverCancelled();
    void DropCountDown();
    // The common start of a set-up: a cancel met is taken up, the base
    // set-up runs, the cover shows while unbuilt. False for an unbuilt one,
    // whose set-up is then over.
    bool BeginCropInit();
    // Destroys the model in `model` and places a copy of the one at `path`
    // (none when empty) under the building at local zero, then `placed`;
    // a later request wins over an earlier one still loading.
    void CutLevelModel(engine::Ref<engine::Transform>& model, const std::string& path,
                       std::function<void(engine::Transform*)> placed);

    LevelRows<Database> levelRows;
    // The work state the running build job interrupted.
    MachineState stateBeforeBuild = MachineState::Free;
    // Counts model loads, so a late answer for an older request is dropped.
    int32_t modelSerial = 0;
};

}  // namespace game
