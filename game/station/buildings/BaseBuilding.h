#pragma once
// The base of every station building: bound to its config row and saved
// record, it posts the build job a worker carries out, follows its progress,
// offers the completion header whose tap raises the level, shows the
// level-up marker when the next level is allowed and answers a cancel. The
// construction visuals (marker, tint, flash, reveal, effects) are here too.

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/config/BuildingRows.h"
#include "game/core/Callback.h"
#include "game/station/ConstructInfo.h"
#include "game/station/roles/SpacemanTask.h"

namespace engine {
class GameObject;
class PrefabAsset;
class Transform;
class Collider;
}  // namespace engine

namespace game {

class BaseHeaderBtn;
class BaseQueueBuild;

class BaseBuilding : public engine::Behaviour {
public:
    using Row = std::shared_ptr<BuildingConfigData>;
    using Record = std::shared_ptr<ConstructInfo>;

    // Record ids from here on are the big-farm areas: no per-material effects,
    // no models loaded by the base binding.
    static constexpr int32_t kAreaIdStart = 1000;
    static constexpr const char* PyramidPool = "pyramid";
    static constexpr const char* LevelUpPool = "Level_up";
    static constexpr const char* FireworksPool = "FireworksEffect";
    static constexpr const char* FireworksPath = "Prefabs/Scene/Effect/FireworksEffect";

    engine::Ref<engine::GameObject> buildBefore;
    engine::Ref<engine::GameObject> buildAfter;
    // Each building starts with a private default record, replaced when a
    // saved one is bound.
    Record constructInfo = std::make_shared<ConstructInfo>();
    Row buildingInfo;
    bool isStand = false;
    std::shared_ptr<engine::PrefabAsset> pyramidPre;
    engine::Ref<engine::GameObject> pyramid;
    std::shared_ptr<engine::PrefabAsset> levelUpPre;
    std::shared_ptr<engine::PrefabAsset> levelUpPre2;
    std::shared_ptr<engine::PrefabAsset> levelUpPre3;
    engine::Ref<BaseHeaderBtn> levelUpHeader;
    engine::Ref<engine::Transform> standPos;
    std::shared_ptr<engine::PrefabAsset> fireworksEffectPrefab;
    engine::Ref<BaseHeaderBtn> buildHeaderBtn;
    std::shared_ptr<SpacemanTask> buildTask;
    engine::Ref<engine::GameObject> countDown;
    engine::Ref<BaseHeaderBtn> collectBtn;
    // Shader property ids of "_DisVal" and "_Color", taken once.
    static int32_t sThreshold();
    static int32_t sAlbedoColor();
    engine::Ref<engine::Transform> headPos;
    glm::vec3 lastMosePos{0, 0, 0};

    void VisitFields(engine::Visitor& v) override;

    // Hooks, in slot order.
    virtual void Init();
    void OnDestroy() override;
    virtual engine::Transform* GetHeadPos();
    virtual void CropInit();
    virtual void MachineInit();
    virtual void CreateBuildObj() {}
    virtual void CreateBreakObj() {}
    virtual void ShowPyramid();
    virtual void OnByClick();
    virtual void ReadXlsx() {}
    virtual void AddExp(engine::Transform* pos, int32_t exp);
    virtual void RepairTask();
    virtual void SendRepairTask();
    virtual void TechnologyLevelUp();
    virtual void OnBuildStart(Record info);
    virtual void ShowCompleteBtn();
    virtual void CheckIsTechnology() {}
    virtual std::any GetData() { return {}; }
    virtual engine::Routine MagnifyBuildAfter();
    virtual void SendTask(Row info);
    virtual void OnShowNextBuildPart(Row) {}
    virtual void OnBuildLevelUp(Record) {}
    virtual void OnBuildPanelClose(Row) {}
    virtual BaseQueueBuild* GetQueueBuild() { return nullptr; }
    virtual void FinishAtOnce();
    virtual bool LevelAchieved() { return false; }
    virtual int32_t GetExp() { return 0; }
    virtual void OnCancelBuild() {}
    virtual void UpdateMachineProgress(float) {}
    // Editor set-up: makes sure the child "StandPos" exists.
    virtual void Reset();

    // Binding: the group hands over the row, then the saved record.
    void SetBuildingInfo(Row info);
    void SetConstructInfo(Record info);
    const Row& GetBuildingInfo() const { return buildingInfo; }
    const Record& GetConstructInfo() const { return constructInfo; }
    engine::Transform* GetStandPos();

    // Each frame of the worker's build, and 1 from finish-at-once.
    void OnUpdateConstruct(float progressRate);
    void OnBuildComplete(Record info);
    // Hidden to buildable: adds the record at level -1 when missing.
    void ShowCurrentBuildPart();
    // The cancel of this building's row.
    void OnCancelBuild(Row info);
    void ShowBuildInfoDlg(Action callBack);
    // Offline production catch-up; false once the cycle has ended.
    bool OutLineCompute(float productionTime);
    void ConvertLayer(const std::string& layer);
    void HideAllHeader();
    // Takes a shown click header away and clears the caller's field.
    static void RecycleHeader(engine::Ref<BaseHeaderBtn>& header);

    // Visuals.
    void OnPlayPartFlash();
    void ShowBuildPart();
    void PlayFireworksEffect();
    engine::Routine RecycleMagnifyEffect(std::string effectName, engine::Ref<engine::GameObject> levelUp);
    // The finished model shows after 0.7 s with a level-up effect of the pool
    // (none when the effect's template is missing).
    engine::Routine MagnifyBuildAfterWith(std::string effectName, std::shared_ptr<engine::PrefabAsset> effect);
    engine::Routine CloseEffect(engine::Ref<engine::GameObject> fe);

    // The pointer on the building's collider (the build manager picks it).
    void OnMouseDown();
    void OnMouseUp();

    // True while the record binding restores the building's state: a job
    // posted again then was paid when it was first posted.
    bool IsRestoring() const { return isRestoring; }

protected:
    // The completion tap of the base: the level goes up by one.
    virtual void OnCompleteTap();
    // The new build job of this building (the one form of all its jobs).
    std::shared_ptr<SpacemanTask> NewBuildTask();
    engine::Collider* OwnCollider() const;
    void SetColliderEnabled(bool enabled);
    void ShowBlueprint();
    void RecyclePyramid();
    engine::Routine PyramidWhenLoaded();
    // Where the level-up header stands: the child "LevelUpPos" where the
    // scene lifts it clear of the stand point's headers, else the building.
    virtual engine::Transform* LevelUpHeaderPos();
    // A tap on the level-up header: the building's build panel.
    virtual void OnLevelUpHeaderTap();
    // The restore of the visible state once both models exist.
    void RestoreState();
    bool IsOwnRow(const Row& row) const;
    bool IsOwnRecord(const Record& info) const;
    // Posts `buildTask` as the worker job.
    void PostTask();

    bool isRestoring = false;

private:
    void Subscribe();
    void Unsubscribe();
    void TintGreen();
    bool subscribed = false;
};

}  // namespace game
