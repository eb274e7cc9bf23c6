/*
 * Shows what the next ship level costs and needs, and announces a level once it is reached. Both
 * pages look up the row for the current level plus one; the checks, texts and refund then work
 * from that stored row, so UpdateContent has to run before them. The dialog takes the reached
 * level, waits, then shows itself, and on closing it opens the world level-up dialog if the world
 * level has risen meanwhile.
 */
#include "game/hangar/ShipDlgs.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigManager.h"
#include "game/core/CoroutineManager.h"
#include "game/core/SoundManager.h"
#include "game/operations/SDKControl.h"
#include "game/station/WorldData.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/WorldLevelUpDlg.h"
#include "game/station/ui/BuildContents.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipPartContent);
ENGINE_REGISTER_CLASS(ShipPartInfoContent);
ENGINE_REGISTER_CLASS(ShipLevelUpDlg);

namespace {
std::shared_ptr<ShipConfigDatabase> LoadShipTable() {
    auto table = ConfigManager::Instance().GetDatabase<ShipConfigDatabase>();
    if (table) table->Load();
    return table;
}
int32_t FirstCount(const std::vector<GoodsInfo>& goods) { return goods.empty() ? 0 : goods.front().count; }
}  // namespace

// Matches on id and level together, because the table can hold rows for several ids.
std::shared_ptr<ShipConfigData> ShipRow(const std::shared_ptr<ShipConfigDatabase>& table, int32_t id, int32_t level) {
    if (!table) return nullptr;
    return table->GetConfigData([id, level](const ShipConfigData& r) { return r.id == id && r.level == level; });
}

// ---- the build panel page ----

std::shared_ptr<ShipConfigData> ShipPartContent::GetShipConfigData(int32_t level) const {
    return data ? ShipRow(sDataBase, data->id, level) : nullptr;
}

// The table is kept in a static, so later pages of this class reuse it. A failed load leaves it
// null and is tried again at the next call.
void ShipPartContent::SetDataBase() {
    if (!sDataBase) sDataBase = LoadShipTable();
}

// Without a next row, as at the top level, the page hides itself and skips the base refresh. That
// matters because the level, time and metal texts below read nextData without a null test.
void ShipPartContent::UpdateContent() {
    nextData = info ? GetShipConfigData(info->level + 1) : nullptr;
    gameObject()->SetActive(nextData != nullptr);
    if (nextData) BaseBuildUIContent::UpdateContent();
    buildTotalTime = nextData ? nextData->buildExpendTime : 0;
    WritePrice();
}

// Technology levels are stored from zero and shown from one: a stored 4 reads "LV5".
void ShipPartContent::UpdateLevelText() { SetText(levelText1, "LV" + std::to_string(nextData->technologyLevel + 1)); }

void ShipPartContent::UpdateTimeText() { SetText(timeText, std::to_string(nextData->buildExpendTime) + "s"); }

// The page has room for one price, so the first cost entry is shown; an empty list shows 0.
// CheckGoods still tests the whole list.
void ShipPartContent::UpdateMetalText() { ShowCostText(metalText.get(), FirstCount(nextData->expendGoods)); }

// With no next level there is no requirement to fail, so this check and CheckGoods both pass.
bool ShipPartContent::CheckTechnologyLevel() { return !nextData || TechnologyGate(*this, nextData->technologyLevel); }

bool ShipPartContent::CheckGoods() { return !nextData || BaseBuildUIContent::CheckGoods(nextData->expendGoods); }

void ShipPartContent::ReturnBuildGoods() {
    if (nextData) BaseBuildUIContent::ReturnBuildGoods(nextData->expendGoods);
}

// ---- the info dialog page ----

std::shared_ptr<ShipConfigData> ShipPartInfoContent::GetShipConfigData(int32_t level) const {
    return data ? ShipRow(sDataBase, data->id, level) : nullptr;
}

void ShipPartInfoContent::SetDataBase() {
    if (!sDataBase) sDataBase = LoadShipTable();
}

void ShipPartInfoContent::Init(BuildInfoDlg* infoDlg) {
    // Set before the base Init, so the table is ready for any lookup that Init leads to.
    SetDataBase();
    BaseBuildInfoContent::Init(infoDlg);
}

// Refreshes both rows here and the embedded page as well, since each keeps its own nextData. A
// stale row would make the checks and the refund use the wrong level.
void ShipPartInfoContent::UpdateContent(bool isOnlyCurLevel) {
    BaseBuildInfoContent::UpdateContent(isOnlyCurLevel);
    curData = info ? GetShipConfigData(info->level) : nullptr;
    nextData = info ? GetShipConfigData(info->level + 1) : nullptr;
    if (BaseBuildUIContent* c = uiContent.get()) c->UpdateContent();
    if (data) UpdateIntroduceText(data->desc);
    if (introduceText) introduceText->gameObject()->SetActive(true);
    // Must follow the embedded page's UpdateContent, which switches that page on whenever a next
    // level exists.
    if (isOnlyCurLevel && uiContent) uiContent->gameObject()->SetActive(false);
}

bool ShipPartInfoContent::CheckGoods() { return !nextData || BaseBuildInfoContent::CheckGoods(nextData->expendGoods); }

// Equal levels are enough: a row needing 3 passes at world technology level 3. On failure the
// player is told through LackWorldLevel before false is returned.
bool ShipPartInfoContent::CheckTechnologyLevel() {
    if (!nextData || BuildGlobal::technologyLevel >= nextData->technologyLevel) return true;
    LackWorldLevel(false);
    return false;
}

void ShipPartInfoContent::ReturnBuildGoods() {
    if (nextData) BaseBuildInfoContent::ReturnBuildGoods(nextData->expendGoods);
}

// ---- the level-up dialog ----

void ShipLevelUpDlg::InitProperty() {
    BaseLayer::InitProperty();
    if (engine::Transform* t = transform()->Find("RibbonEffect")) {
        ribbonEffect = t->gameObject();
        t->gameObject()->SetActive(false);
    }
    if (engine::Transform* t = transform()->Find("IntroduceText"))
        introduceText = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    // Remembers the world level when the dialog is set up; OnHide compares against it.
    BuildGlobal::recodeLevel = WorldData::Instance()->worldLevel;
    if (engine::Transform* t = transform()->Find("KnowBt"))
        if (auto* b = t->gameObject()->GetComponent<engine::Button>())
            b->onClick().AddListener(this, [this] { OnKnowBtClick(); });
}

// Reports the stage at once but delays the base OnShow to ShowNow. Level 20 gives shipLevel 2,
// reported as "Lv3".
void ShipLevelUpDlg::OnShow(const std::any& obj) {
    if (const auto* level = std::any_cast<int32_t>(&obj)) {
        shipLevel = *level / BuildGlobal::shipStage;
        SDKControl::Instance()->DoStatisticsEvent("user_action",
                                                  "弹出“Lv" + std::to_string(shipLevel + 1) + "飞船”升级界面");
    }
    engine::Ref<ShipLevelUpDlg> self(this);
    // The lambda captures nothing and takes its data as parameters: a coroutine copies its
    // parameters into its frame, while captures would die with this temporary lambda during the
    // wait. The Ref lets a dialog destroyed in that time be skipped.
    CoroutineManager::Instance()->ExecuteOnce([](engine::Ref<ShipLevelUpDlg> dlg, std::any arg) -> engine::Routine {
        co_yield engine::WaitForSeconds(kShowDelay);
        if (ShipLevelUpDlg* d = dlg.get()) d->ShowNow(arg);
    }(self, obj));
}

void ShipLevelUpDlg::ShowNow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    if (ribbonEffect) ribbonEffect->SetActive(true);
    const auto* level = std::any_cast<int32_t>(&obj);
    // Without an int32_t level the dialog still appears, but its text is left as it was.
    if (!level) return;
    shipLevel = *level / BuildGlobal::shipStage;
    if (!database) {
        database = ConfigManager::Instance().GetDatabase<ShipCommonConfigDatabase>();
        if (database) database->Load();
    }
    // The same announcement at every level: the station ship's own row.
    auto row = database ? database->GetDataByKey("ship1") : nullptr;
    if (row && introduceText) introduceText->SetText(row->desc);
}

void ShipLevelUpDlg::OnKnowBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager::Instance()->HideLayer<ShipLevelUpDlg>();
    // Stage 2 covers levels 20 to 29, and closing the dialog is reported for that stage alone.
    if (shipLevel == 2) SDKControl::Instance()->DoStatisticsEvent("user_action", "点击确定关闭“Lv3飞船”升级界面");
}

void ShipLevelUpDlg::OnHide() {
    BaseLayer::OnHide();
    if (ribbonEffect) ribbonEffect->SetActive(false);
    WorldData* world = WorldData::Instance();
    // The world dialog waits until this one is closed. The remembered level is updated before
    // showing it, so one rise is announced once: from 4 to 6 opens a single dialog, and the next
    // close opens none.
    if (BuildGlobal::recodeLevel < world->worldLevel) {
        BuildGlobal::recodeLevel = world->worldLevel;
        UIManager::Instance()->ShowLayer<WorldLevelUpDlg>();
    }
}

}  // namespace game
