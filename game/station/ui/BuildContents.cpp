/*
 * Fills in the base block's hooks for crop fields, the technology building and floors; the other
 * level-table blocks need only their registration here. UpdateContent picks the next step first,
 * and the label hooks then read it without a null check, so they must run only through it. The
 * checks and refunds may be called without a step: they then pass or do nothing.
 */
#include "game/station/ui/BuildContents.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(GranaryContent);
ENGINE_REGISTER_CLASS(BunkerContent);
ENGINE_REGISTER_CLASS(RestRoomContent);
ENGINE_REGISTER_CLASS(MineFieldContent);
ENGINE_REGISTER_CLASS(GrazieryContent);
ENGINE_REGISTER_CLASS(AccumulatorContent);
ENGINE_REGISTER_CLASS(CropContent);
ENGINE_REGISTER_CLASS(TechnologyContent);
ENGINE_REGISTER_CLASS(FloorContent);

int32_t RoundSeconds(float seconds) { return engine::Mathf::RoundToInt(seconds); }

void ShowCostText(engine::Text* label, int32_t count) {
    if (label) UITool::DisPoseText(label, static_cast<float>(count));
}

bool TechnologyGate(BaseBuildUIContent& content, int32_t unlock) {
    if (BuildGlobal::technologyLevel >= unlock) return true;
    content.LackWorldLevel(false);
    return false;
}

// Crop fields

bool CropContent::IsFreeBuild() const { return info && info->id == 0 && info->level == -1; }

// The free build skips the metal test altogether, so it passes even with no metal.
bool CropContent::CheckGoods() { return IsFreeBuild() || LevelTableContent::CheckGoods(); }

// The free first build took nothing, so its cancel gives nothing back.
void CropContent::ReturnBuildGoods() {
    // Whether the build was free is worked out again from the record, so this must run while the
    // level is still -1.
    if (!IsFreeBuild()) LevelTableContent::ReturnBuildGoods();
}

void CropContent::UpdateMetalText() { ShowCost(IsFreeBuild() ? 0 : FirstCost()); }

// The technology building

void TechnologyContent::Init() {
    LevelTableContent::Init();
    engine::Transform* t = transform()->Find("Level/LevelText2");
    levelText2 = engine::Ref<engine::Text>(t ? t->gameObject()->GetComponent<engine::Text>() : nullptr);
}

bool TechnologyContent::CheckTechnologyLevel() {
    // With no next row there is nothing to gate. Otherwise the civilisation level is compared, not
    // the technology level the other blocks use.
    if (!nextData || WorldData::Instance()->worldLevel >= nextData->worldLevel) return true;
    LackWorldLevel(true);
    return false;
}

void TechnologyContent::UpdateLevelText() {
    LevelTableContent::UpdateLevelText();
    // Levels count from 0 but show from 1: a required level of 2 reads 3.
    SetText(levelText2, std::to_string(nextData->worldLevel + 1));
}

// Floors

const ExpendBuildInfo* FloorContent::Step() const {
    // The pointer leads into data's own list, so it is fetched anew on each use and not kept
    // across a SetDataAndInfo.
    return data && !data->expendBuildInfo.empty() ? &data->expendBuildInfo.front() : nullptr;
}

void FloorContent::UpdateContent() {
    gameObject()->SetActive(!isMaxLevel);
    // Guards the three label methods below, which dereference Step() directly.
    if (!isMaxLevel && Step()) BaseBuildUIContent::UpdateContent();
    buildTotalTime = Step() ? RoundSeconds(Step()->expendTime) : 0;
    WritePrice();
}

bool FloorContent::CheckGoods() { return !Step() || BaseBuildUIContent::CheckGoods(Step()->expendGoods); }

bool FloorContent::CheckTechnologyLevel() { return !Step() || TechnologyGate(*this, Step()->technologyLevel); }

void FloorContent::ReturnBuildGoods() {
    if (Step()) BaseBuildUIContent::ReturnBuildGoods(Step()->expendGoods);
}

void FloorContent::UpdateLevelText() { SetText(levelText1, "LV" + std::to_string(Step()->technologyLevel + 1)); }

void FloorContent::UpdateTimeText() { SetText(timeText, std::to_string(RoundSeconds(Step()->expendTime)) + "s"); }

void FloorContent::UpdateMetalText() {
    const auto& goods = Step()->expendGoods;
    // The label has room for one cost, the first entry's; an empty list shows 0.
    ShowCostText(metalText.get(), goods.empty() ? 0 : goods.front().count);
}

}  // namespace game
