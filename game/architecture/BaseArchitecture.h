#pragma once
// The base of every architecture of the technology and living districts: it
// is bound to its district row and saved entry, unlocks by technology level,
// starts a paid build or upgrade (one at a time over the whole station), runs
// the build timer with its tutorial holds, catches up time spent away, offers
// the speed-up and the completion button, and raises the level on its tap.
// A kind supplies its level rows and the effect of a completed level.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/architecture/ArchitectureData.h"
#include "game/config/DistrictRows.h"
#include "game/core/GoodsInfo.h"

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

namespace game {

class BaseDistrict;
class BuildHeader;
class DisposeArchitecturePrefab;
class WorkHeader;
class OriginTipHeader;

class BaseArchitecture : public engine::Behaviour {
public:
    using Row = std::shared_ptr<ArchitectureConfigData>;

    static constexpr const char* BuildTemplatePath = "Prefabs/Scene/Architecture/build";
    static constexpr const char* ModelFolder = "Prefabs/Scene/Architecture/";
    static constexpr const char* HeaderFolder = "Prefabs/UI/HeaderPrefab/NewHeader/";

    glm::vec2 pos{0, 0};
    engine::Ref<BaseDistrict> district;
    engine::Ref<engine::Transform> headerPos;
    engine::Ref<WorkHeader> workHeader;
    // Only CreateBuildHeader fills it.
    engine::Ref<BuildHeader> buildHeader;
    engine::Ref<OriginTipHeader> originTipHeader;
    // The presentation of the current model.
    engine::Ref<DisposeArchitecturePrefab> architecturePrefab;
    std::shared_ptr<ArchitectureInfo> architectureInfo;
    Row architectureData;
    // Seconds elapsed on the running build.
    float architectureTime = 0;
    // Seconds the running or next build takes (the next level row's time).
    float nextDataBuildExpendTime = 0;
    bool isInit = false;
    engine::Ref<engine::GameObject> architectureModel;
    engine::Ref<engine::GameObject> architectureModelParent;
    // The district row's display name, for the main screen's corner tip.
    std::string architectureName;

    // Slots, in order.
    virtual void Init();
    void OnDestroy() override;
    void Update() override;
    virtual void UpdateUserData() {}
    virtual void CheckProductArchitectureRate() {}
    virtual void OnMouseClick();
    virtual void OnCompleteBtn();
    virtual void ScaleCamera();
    virtual engine::Routine ReturnCamera();
    virtual void ClickCompleteBtnAfter() {}
    virtual void OnCollectBtn() {}
    virtual void QuicklyComplete();
    virtual bool ISCanUpperLevel() { return false; }
    virtual int32_t GetProductType() { return 0; }
    virtual int32_t GetProductCount() { return 0; }
    virtual int32_t GetAccommodate() { return 0; }
    virtual std::vector<GoodsInfo> GetExpendRes() { return {}; }
    // The cost of the next build: the district row's at level 0.
    std::vector<GoodsInfo> NextCost();
    virtual std::string GetName() { return {}; }
    virtual std::vector<int32_t> GetUnlock() { return {}; }
    // Model stage: -1 means the entry's level; never above 3.
    virtual int32_t GetMaxLevel(int32_t level);
    virtual std::string GetDecText() { return {}; }

    // Binding, in this order.
    void SetArchitectureData(Row row, BaseDistrict* owner);
    void SetArchitectureInfo(std::shared_ptr<ArchitectureInfo> info);

    void OnByClick();
    void OnBuildStart(Row row);
    // Progress after time away: (s + T·p) / T, at most 1; a clock that went
    // back (s below 0) credits nothing.
    float OutLineCompute(float productionTime, float progress) const;
    // Seconds from the stored exit time to the game clock.
    static double SecondsAway();
    void CheckUnlock();
    void CheckUpLevel();
    void CheckDistrictUnlock();
    void OffLineCheck();
    void EndTiming();
    void CreateCompleteHeader();
    void CreateOriginHeader();
    void CreateWorkHeader();
    void CreateBuildHeader();
    void ShowBuildHeader();
    void CreateArchitecture(int32_t level);
    void CutArchitecture(int32_t level);
    void UpperArchitectureModel();
    void UpdateObjInMapPos();
    void CheckArchitectureRate();
    void RemoveArchitecture();
    void ResetArchitectureTime();
    const Row& GetArchitectureData() const { return architectureData; }
    // A template of the built-in resources, read once a run (every return
    // to the station builds all architectures again); null when missing.
    static std::shared_ptr<engine::Prefab> LoadPrefab(const std::string& path);
    // The speed-up granted by the speed-up dialog.
    void SpeedUp();
    // The completion after the model's show: the level goes up by one.
    void CompleteAction();

protected:
    // The tick of the build timer (the kinds' ticks run it first).
    void TimerTick();
    // Whether the tutorial holds the timer this frame.
    static bool TutorialHoldsTimer();
    // Headers and the next level's model of a build that starts or resumes;
    // nothing is paid here.
    void ResumeBuild();
    // A header template instantiated under the header anchor.
    engine::GameObject* NewHeader(const std::string& name);
    // Shows the kept header of a kind, or makes it from its template and keeps it.
    template <class H>
    void ShowHeader(engine::Ref<H>& kept, const std::string& name);

private:
    void Subscribe();
    void Unsubscribe();
    bool subscribed = false;
};

}  // namespace game
