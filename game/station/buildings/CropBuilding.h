#pragma once
// A crop field of the farm: once built it grows crops on its own through
// three stages (sprouts, growing from 0.7 of the production, ripe at 1), and
// a worker harvests the ripe field for food. The seconds spent in a level
// and the time away count towards the production.

#include <cstdint>

#include "engine/core/Object.h"
#include "game/station/buildings/FarmBuild.h"

namespace engine {
class Transform;
}

namespace game {

class CropBuilding : public FarmBuild<CropConfigDatabase> {
public:
    static constexpr const char* CropFolder = "Prefabs/Scene/Crop/";
    // The stage children of a crop model.
    static constexpr float kGrowingShare = 0.7f;

    // The crop model of the current level, a copy under the field.
    engine::Ref<engine::Transform> crops;
    // The child "LevelUpPos", anchor of the level-up header.
    engine::Ref<engine::Transform> levelUIPos;
    // The growth stage shown (0, 1, 2); -1 before the first.
    int32_t currentLevel = -1;

    // "Tomato", "Carrot", "Pumpkin", "Maize" for the levels 0 to 3.
    static std::string CropName(int32_t level);
    // The stage of a share of the production.
    static int32_t StageOf(float progress);

    void CropInit() override;
    void OnBuildLevelUp(Record info) override;
    void UpdateMachineProgress(float levelSecond) override;
    void OnCollectStart() override;
    void Statistics(bool isCollect) override;
    // The build report, once per text.
    void Statistics();

    void HideAllLevelCrop(int32_t index);
    void CutCrops();
    // A production from its start, the sprouts shown. A running or ripe one
    // starts over; an unbuilt field grows nothing.
    void StartGrow();

protected:
    engine::Transform* LevelUpHeaderPos() override;
    void CutModel() override { CutCrops(); }
    void ShowGrowth(float progress) override { HideAllLevelCrop(StageOf(progress)); }
    void ShowRipe() override { HideAllLevelCrop(2); }
    const char* CoverName() const override { return "Weed"; }
    bool IsFreeBuild() const override;
    void CountCollect() override;
    const char* CollectTaskText() const override { return "点击采集农作物"; }
    void AfterFireworks() override;
    void CompleteReport() override { Statistics(); }

private:
    void ShowStage();
};

}  // namespace game
