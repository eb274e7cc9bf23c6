/*
 * Holds what the build blocks share: Init finds the labels and then lets the SetDataBase hook load
 * a table, SetDataAndInfo takes the config row and the building's record, and UpdateContent fills
 * the labels through three more hooks. The goods check and the refund work on lists handed in by
 * the derived block. While a build runs, Update recomputes the price each frame and pushes it to
 * the grid and the dialog, whichever is set. Both price paths read buildTotalTime, so a derived
 * block has to set it first.
 */
#include "game/station/ui/BaseBuildUIContent.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppData.h"
#include "game/core/GameMgr.h"
#include "game/station/ui/BuildGrid.h"
#include "game/station/ui/BuildInfoDlg.h"
#include "game/ui/CameraManager.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// Gives an empty reference when the path or its Text is absent; SetText then skips that label.
engine::Ref<engine::Text> TextAtPath(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return engine::Ref<engine::Text>(t ? t->gameObject()->GetComponent<engine::Text>() : nullptr);
}
}  // namespace

void BaseBuildUIContent::Init() {
    levelText1 = TextAtPath(transform(), "Level/LevelText1");
    timeText = TextAtPath(transform(), "Time/Text");
    metalText = TextAtPath(transform(), "Metal/Text");
    SetDataBase();
}

void BaseBuildUIContent::SetDataAndInfo(std::shared_ptr<BuildingConfigData> configData,
                                        std::shared_ptr<ConstructInfo> constructInfo) {
    data = std::move(configData);
    info = std::move(constructInfo);
    // Without both a row and a record the block does not count as being at the top level.
    isMaxLevel = data && info && info->level == data->bestLevel;
}

void BaseBuildUIContent::UpdateContent() {
    UpdateLevelText();
    UpdateTimeText();
    UpdateMetalText();
}

// Only compares and takes nothing. Goods other than metal pass unchecked, and the first shortage
// shows the tip and ends the check.
bool BaseBuildUIContent::CheckGoods(const std::vector<GoodsInfo>& goodInfoArr) {
    for (const auto& goods : goodInfoArr) {
        if (goods.type != static_cast<int32_t>(GoodsType::Metal)) continue;
        if (AppData::Instance()->metal < goods.count) {
            LackGoodsTip(GoodsType::Metal);
            return false;
        }
    }
    return true;
}

void BaseBuildUIContent::LackGoodsTip(GoodsType type) {
    if (type != GoodsType::Metal) return;
    UIManager::Instance()->ShowLayer<LittleTipDlg>(GoodsType::Metal);
    // The tip shows in any case, but the statistics need both the row and the record.
    if (data && info) GameMgr::Instance()->DoBuildStatistics(*data, *info, StatisticsEnum::LevelUpLackMetal);
}

void BaseBuildUIContent::LackWorldLevel(bool isTechnology) {
    // The found object is kept in a static, so all blocks share one lookup by name until the
    // reference is empty again.
    if (!sTechnologyBuild) sTechnologyBuild = engine::Ref<engine::GameObject>(engine::GameObject::Find("keyanshi"));
    if (isTechnology) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("文明等级不足"));
        return;
    }
    UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("科研室等级不足"));
    if (engine::GameObject* keyanshi = sTechnologyBuild.get())
        if (CameraManager::HasInstance()) CameraManager::Instance()->SetTarget(keyanshi->transform(), false, true);
}

void BaseBuildUIContent::ReturnBuildGoods(const std::vector<GoodsInfo>& goodsInfos) {
    for (const auto& goods : goodsInfos)
        if (goods.type == static_cast<int32_t>(GoodsType::Metal)) GameMgr::Instance()->UpdateMetal(goods.count);
}

int32_t BaseBuildUIContent::CalculateDiamondNum(int32_t buildTime) {
    return GameMgr::Instance()->TimeConvertToDiamondNum(static_cast<float>(buildTime));
}

void BaseBuildUIContent::WritePrice() {
    const int32_t price = CalculateDiamondNum(buildTotalTime);
    if (BuildGrid* g = grid.get()) g->UpdateImmediatelyBtText(price);
    if (BuildInfoDlg* d = infoDlg.get()) d->UpdateImmediatelyBtText(price);
}

void BaseBuildUIContent::CountDownTimeText() {
    // At rate 0.75 of a 120 s build, 30 s remain. The rounding reaches 0 within the last half
    // second, so the buttons go shortly before the rate gets to 1.
    const int32_t remain = engine::Mathf::RoundToInt((1 - info->progressRate) * static_cast<float>(buildTotalTime));
    if (BuildGrid* g = grid.get()) {
        g->UpdateImmediatelyBtText(CalculateDiamondNum(remain));
        if (remain <= 0) {
            g->HideBts();
            if (g->isInMainLayer) g->Hide(false, nullptr);
        }
    }
    if (BuildInfoDlg* d = infoDlg.get()) {
        d->UpdateImmediatelyBtText(CalculateDiamondNum(remain));
        if (remain <= 0) d->HideBts();
    }
}

void BaseBuildUIContent::SetGrid(BuildGrid* g) { grid = engine::Ref<BuildGrid>(g); }

void BaseBuildUIContent::SetInfoDlg(BuildInfoDlg* dlg) { infoDlg = engine::Ref<BuildInfoDlg>(dlg); }

void BaseBuildUIContent::Update() {
    // Both bounds are strict, as 0 and 1 mean no build is running. The null test matters too:
    // CountDownTimeText reads info unchecked.
    if (info && info->progressRate > 0 && info->progressRate < 1) CountDownTimeText();
}

void BaseBuildUIContent::SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

}  // namespace game
