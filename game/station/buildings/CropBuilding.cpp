/*
 * Runs one crop field on top of the shared farm cycle, supplying the crop models, the growth
 * stages and the field's own reports. CropInit restores a saved field by crediting elapsed time,
 * then either resumes growth or shows the ripe crop. After that the farm cycle reports progress,
 * StageOf turns it into a stage, and HideAllLevelCrop swaps the picture when the stage changes.
 * The crop model loads asynchronously, so currentLevel remembers the wanted stage and ShowStage
 * applies it when the model arrives.
 */
#include "game/station/buildings/CropBuilding.h"

#include "engine/assets/Asset.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/res/ResManager.h"
#include "game/exploration/LevelManager.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/BuildingSteps.h"

namespace game {

ENGINE_REGISTER_CLASS(CropBuilding);

// An unbuilt field (-1) or a level above 3 gives an empty name, which CutCrops turns into an empty
// path, so no model is loaded.
std::string CropBuilding::CropName(int32_t level) {
    static const char* const names[] = {"Tomato", "Carrot", "Pumpkin", "Maize"};
    return level >= 0 && level < 4 ? names[level] : "";
}

// With the 0.7 threshold, 0.69 is stage 0, 0.7 is stage 1 and 1 is stage 2. Both bounds belong to
// the higher stage.
int32_t CropBuilding::StageOf(float progress) {
    if (progress >= 1) return 2;
    return progress >= kGrowingShare ? 1 : 0;
}

engine::Transform* CropBuilding::LevelUpHeaderPos() {
    // Asked for before CropInit too: MachineInit shows a reached level's header first.
    if (!levelUIPos) return BaseBuilding::LevelUpHeaderPos();
    return levelUIPos.get();
}

void CropBuilding::CropInit() {
    levelUIPos = transform()->Find("LevelUpPos");
    // An unbuilt field stops here; BeginCropInit has already set isInit for it.
    if (!BeginCropInit()) return;
    ConstructInfo& info = *constructInfo;
    // Level seconds are credited before the state is tested, since they may change the progress
    // that decides whether the field still grows.
    UpdateMachineProgress(LevelManager::Instance()->LevelGameSceneTotalTime());
    const CropConfigData* row = CurRow();
    if (row && info.machineState == MachineState::Working && info.machineProgress < 1) {
        if (OutLineCompute(row->productionTime)) AutoWork();
    }
    // A production that ripened while away is ripe at once.
    if (info.machineState == MachineState::Free) {
        HideAllLevelCrop(2);
        ShowCollectBtn(PendingCount());
    }
    produceTotalTime = row ? row->productionTime : 0;
    // Turns the stored share back into seconds: 100 s at 0.4 gives 40. AutoWork does the same, but
    // a field that did not go through it needs the values too.
    timer = produceTotalTime * info.machineProgress;
    // Set last, because Update does nothing until it is true and must not advance a half-restored
    // production.
    isInit = true;
}

void CropBuilding::UpdateMachineProgress(float levelSecond) {
    if (const CropConfigData* row = CurRow()) CreditLevelSeconds(*constructInfo, row->productionTime, levelSecond);
}

void CropBuilding::HideAllLevelCrop(int32_t index) {
    // Growth is reported every frame, so an unchanged stage must return here or the model would be
    // destroyed and reloaded each time.
    if (index == currentLevel) return;
    CutCrops();
    currentLevel = index;
    ShowStage();
}

void CropBuilding::ShowStage() {
    engine::Transform* model = crops.get();
    // CutLevelModel clears the reference while a new model loads; the stage is then applied by the
    // callback in CutCrops.
    if (!model || currentLevel < 0) return;
    model->gameObject()->SetActive(true);
    const auto children = model->Children();
    // Stage numbers are child indices of the model, so the children of a crop prefab must stay in
    // the order of the stages.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->gameObject()->SetActive(static_cast<int32_t>(i) == currentLevel);
}

void CropBuilding::CutCrops() {
    const std::string name = CropName(constructInfo->level);
    CutLevelModel(crops, name.empty() ? "" : CropFolder + name + ".prefab", [this](engine::Transform* model) {
        crops = engine::Ref<engine::Transform>(model);
        // The stage asked for while the model loaded.
        ShowStage();
    });
}

void CropBuilding::StartGrow() {
    if (constructInfo->level < 0) return;
    // AutoWork returns at once while a countdown is held, so the old one has to go first.
    DropCountDown();
    // A ripe harvest not taken goes with the old production.
    if (collectBtn) collectBtn->RecycleSelf();
    collectBtn = engine::Ref<BaseHeaderBtn>();
    // Zeroed before AutoWork, which derives the timer and the countdown from this share.
    constructInfo->machineProgress = 0;
    timer = 0;
    AutoWork();
    HideAllLevelCrop(0);
}

void CropBuilding::OnCollectStart() {
    if (!collectBtn) return;
    collectBtn->RecycleSelf();
    collectBtn = engine::Ref<BaseHeaderBtn>();
    WorldData* world = WorldData::Instance();
    // Experience is granted when some is waiting; clearing waitAddExp after the event keeps the
    // same wait from being paid twice.
    if (world->waitAddExp <= 0) return;
    const CropConfigData* row = CurRow();
    const bool isNeed = AppData::Instance()->IsNeedShowBuildInfo(static_cast<MachineType>(buildingInfo->machineType),
                                                                 constructInfo->level);
    EventManager::Instance()->TriggerEvent("AddWorldExp", GetStandPos(), row ? row->experience : 0, isNeed);
    world->waitAddExp = 0;
}

// Covers the first build of the field with id 0. FarmBuild::SendTask asks this before taking
// goods, and once the level rises above -1 upgrades are charged.
bool CropBuilding::IsFreeBuild() const { return buildingInfo && buildingInfo->id == 0 && constructInfo->level == -1; }

void CropBuilding::CountCollect() { AppData::Instance()->collectPlant += 1; }

void CropBuilding::AfterFireworks() {
    TechnologyLevelUp();
}

// Reacts to the energy building with id 0 while this field is unbuilt, and reveals the field once
// the technology level reaches the gate of its first build entry.
void CropBuilding::OnBuildLevelUp(Record info) {
    ReadXlsx();
    if (!info || info->id != 0 || info->type != BuildType::BuildEnergy) return;
    if (constructInfo->level >= 0 || !buildingInfo || buildingInfo->expendBuildInfo.empty()) return;
    if (BuildGlobal::technologyLevel >= buildingInfo->expendBuildInfo[0].technologyLevel) ShowCurrentBuildPart();
}

namespace {
std::string CropOrdinal(const std::string& name) {
    if (name == "Crop_0") return "一";
    if (name == "Crop_1") return "二";
    if (name == "Crop_2") return "三";
    if (name == "Crop_3") return "四";
    return "";
}
}  // namespace

// True comes from a tap on the growth countdown, false from a tap to harvest. The field is
// identified by its object name, so renaming the Crop_ objects changes the report text.
void CropBuilding::Statistics(bool isCollect) {
    const std::string ordinal = CropOrdinal(gameObject()->name());
    if (isCollect)
        GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect8,
                                                        "第" + ordinal + "个种植区正在生产图标");
    else
        GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect1,
                                                        "第" + ordinal + "块种植区生产食物");
}

void CropBuilding::Statistics() {
    ReportBuildCount(BuildManager::Instance()->GetCropList(), constructInfo->level, "农业地块");
}

}  // namespace game
