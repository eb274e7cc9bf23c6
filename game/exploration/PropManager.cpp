/*
 * Holds the choice of props and applies them to the current ship, while the counts themselves live
 * in AppData's propDict. Config rows in dataArr say what a prop does: effectEnum picks the boost
 * and effectNum its size. UseSelectProp handles the choice made before a run and UseTempSelectProp
 * the picks made during it, and both go through CalculatePropEffect and ReduceProp.
 */
#include "game/exploration/PropManager.h"

#include <algorithm>
#include <cstdio>

#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppData.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/RiskShipManager.h"

namespace game {

namespace {

// Keeps the list free of duplicates: selecting a listed id or dropping an absent one changes
// nothing. A newly selected id goes to the end, so props are applied in the order they were
// picked.
void Toggle(std::vector<int32_t>& list, int32_t id, bool isSelect) {
    auto it = std::find(list.begin(), list.end(), id);
    if (isSelect && it == list.end()) list.push_back(id);
    if (!isSelect && it != list.end()) list.erase(it);
}

RiskShip* CurRiskShip() {
    engine::GameObject* ship = RiskShipManager::Instance()->CurShip.get();
    return ship ? ship->GetComponent<RiskShip>() : nullptr;
}

}  // namespace

void PropManager::Init() {
    // Without the database dataArr stays as it was, but both choices are cleared either way.
    if (auto db = ConfigManager::Instance().GetDatabase<PropConfigDatabase>()) dataArr = db->GetAllDataArray();
    selectPropList.clear();
    tempSelectPropList.clear();
}

std::shared_ptr<PropConfigData> PropManager::GetPropData(int32_t id) const {
    // The list may hold null rows, which are skipped. If two rows share an id, the first one wins.
    for (const auto& row : dataArr)
        if (row && row->id == id) return row;
    return nullptr;
}

int32_t PropManager::GetPropCount(int32_t id) const {
    const auto& props = AppData::Instance()->propDict;
    auto it = props.find(id);
    return it == props.end() ? 0 : it->second;
}

bool PropManager::ReduceProp(int32_t id) {
    auto& props = AppData::Instance()->propDict;
    auto it = props.find(id);
    // A count of zero is refused, so using props cannot take it below zero. A prop that runs out
    // keeps its entry at 0.
    if (it == props.end() || it->second <= 0) return false;
    it->second -= 1;
    return true;
}

// A prop not held before gets an entry of 0 first, so adding 3 gives 3.
void PropManager::AddProp(int32_t id, int32_t count) { AppData::Instance()->propDict[id] += count; }

std::string PropManager::GetPropIconPath(const PropConfigData& row) {
    // The same codes are used by GetPropEffectStr and CalculatePropEffect, so a new effect needs a
    // case in all three.
    switch (row.effectEnum) {
        case 0: return "UIImg/Level/Prop/daoju1";
        case 1: return "UIImg/Level/Prop/daoju2";
        case 2: return "UIImg/Level/Prop/daoju3";
        default: return "";
    }
}

std::string PropManager::GetPropEffectStr(const PropConfigData& row) {
    const char* format = nullptr;
    switch (row.effectEnum) {
        case 0: format = "移动+"; break;
        case 1: format = "攻击+"; break;
        case 2: format = "血量+"; break;
        default: return "";
    }
    // For effectEnum 1 and effectNum 0.2 this gives "攻击+20%".
    return std::string(format) + PercentText(row.effectNum) + "%";
}

std::string PropManager::PercentText(float fraction) {
    // A float as the game prints it: no trailing zeros.
    char number[32];
    // %g keeps six significant digits, so 0.125 gives 12.5 and float noise beyond the sixth digit
    // disappears.
    std::snprintf(number, sizeof number, "%g", static_cast<double>(fraction * 100.0f));
    return number;
}

void PropManager::UpdateSelectProp(int32_t id, bool isSelect) { Toggle(selectPropList, id, isSelect); }

bool PropManager::IsPropSelect(int32_t id) const {
    return std::find(selectPropList.begin(), selectPropList.end(), id) != selectPropList.end();
}

void PropManager::UseSelectProp() {
    // Survivors are gathered in a second list because the first is being walked. With 1, 2 and 3
    // chosen and no 2 held, 1 and 3 are applied and remain the choice.
    std::vector<int32_t> used;
    for (int32_t id : selectPropList) {
        if (!ReduceProp(id)) continue;
        CalculatePropEffect(id);
        used.push_back(id);
    }
    selectPropList = std::move(used);
}

void PropManager::UpdateTempSelectProp(int32_t id, bool isSelect) { Toggle(tempSelectPropList, id, isSelect); }

void PropManager::UseTempSelectProp() {
    for (int32_t id : tempSelectPropList) {
        // Joining the run's list makes IsPropSelect report the pick as in use from now on. An id
        // already there is not added twice.
        UpdateSelectProp(id, true);
        CalculatePropEffect(id);
        ReduceProp(id);
    }
    tempSelectPropList.clear();
}

void PropManager::CalculatePropEffect(int32_t id) {
    std::shared_ptr<PropConfigData> row = GetPropData(id);
    RiskShip* ship = CurRiskShip();
    if (!row || !ship) return;
    switch (row->effectEnum) {
        case 0: ship->AddMove(row->effectNum); break;
        case 1: ship->AddAttack(row->effectNum); break;
        case 2: ship->AddHp(row->effectNum); break;
        default: break;
    }
}

bool PropManager::IsTempSelect(int32_t id) const {
    return std::find(tempSelectPropList.begin(), tempSelectPropList.end(), id) != tempSelectPropList.end();
}

bool PropManager::IsUnlock(int32_t id) const {
    std::shared_ptr<PropConfigData> row = GetPropData(id);
    // An id without a config row counts as locked.
    if (!row) return false;
    return LevelManager::Instance()->GetLevelResult(LevelManager::ConvertLevelIdx(row->unlockLevel)) != nullptr;
}

}  // namespace game
