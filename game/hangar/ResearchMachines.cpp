/*
 * Connects the two research rooms to their dialogs, reports finished builds to the statistics and
 * supplies the rooms' info pages. A click on a machine shows its dialog with the machine's
 * buildingInfo, the row the dialog's panel is bound to. The info pages extend the base page and
 * pass goods and technology checks to uiContent.
 */
#include "game/hangar/ResearchMachines.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameMgr.h"
#include "game/hangar/ResearchDlgs.h"
#include "game/station/WorldData.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(WeaponMachine);
ENGINE_REGISTER_CLASS(ShieldMachine);
ENGINE_REGISTER_CLASS(WeaponContent);
ENGINE_REGISTER_CLASS(ShieldContent);
ENGINE_REGISTER_CLASS(WeaponInfoContent);
ENGINE_REGISTER_CLASS(ShieldInfoContent);

template <class Database>
void ResearchMachine<Database>::ShowCompleteBtn() {
    BaseBuilding::ShowCompleteBtn();
    // Shown again at start-up for a build not yet tapped: the flags keep each text to one sending.
    const int32_t level = this->constructInfo->level;
    const ResearchRoomTexts texts = Texts();
    GameMgr* mgr = GameMgr::Instance();
    // Level 0 sends two texts, the first-build one and the level one, which counts from 1; level 2
    // sends just the text for level 3.
    if (level == 0) mgr->DoUserBehaviourStatistics(texts.firstBuild);
    mgr->DoUserBehaviourStatistics(texts.levelPrefix + std::to_string(level + 1) + "级");
}

template class ResearchMachine<WeaponConfigDatabase>;
template class ResearchMachine<ShieldConfigDatabase>;

void WeaponMachine::OnByClick() { UIManager::Instance()->ShowLayer<WeaponDlg>(buildingInfo); }

void WeaponMachine::AddExp(engine::Transform*, int32_t) { AddCurrentExp(); }

void ShieldMachine::OnByClick() { UIManager::Instance()->ShowLayer<ShieldDlg>(buildingInfo); }

void ShieldMachine::AddExp(engine::Transform*, int32_t) {
    // At level 0 the current row's experience is added to the waiting total instead of going
    // through AddCurrentExp; a missing row adds 0.
    if (constructInfo->level != 0) {
        AddCurrentExp();
        return;
    }
    const ShieldConfigData* row = CurRow();
    WorldData::Instance()->waitAddExp += row ? row->experience : 0;
}

// ---- info dialog pages ----

void ResearchInfoContent::Init(BuildInfoDlg* infoDlg) {
    BaseBuildInfoContent::Init(infoDlg);
    buildContainer = engine::Ref<engine::Transform>(transform()->Find("BuildContainer"));
}

void ResearchInfoContent::UpdateContent(bool isOnlyCurLevel) {
    BaseBuildInfoContent::UpdateContent(isOnlyCurLevel);
    ShowIntroduction(isOnlyCurLevel);
}

// Without a uiContent there is nothing to check, so the page doesn't block the build.
bool ResearchInfoContent::CheckGoods() { return !uiContent || uiContent->CheckGoods(); }

bool ResearchInfoContent::CheckTechnologyLevel() { return !uiContent || uiContent->CheckTechnologyLevel(); }

void ResearchInfoContent::ReturnBuildGoods() {
    if (uiContent) uiContent->ReturnBuildGoods();
}

}  // namespace game
