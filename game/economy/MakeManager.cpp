/*
 * Takes a good from its start to storage: cost, time, coin value, double chance and quality odds
 * are worked out anew from the goods row and the blueprint's stars on each call. MakeGoods checks
 * and pays, then puts a record into the warehouse's making list, from which the free seats are
 * counted. GetMadeGoods takes the record out and hands the units to StartDeliveries, which
 * GetGoods uses too. There StoreOne puts the units away first and the icon flights follow as mere
 * display. Apart from the cached quality table, the state lives in WarehouseData and UserData.
 */
#include "game/economy/MakeManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/config/ConfigEnums.h"
#include "game/config/ConfigManager.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/economy/EconomyDlgs.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/tasks/DayTaskControl.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void MakeNotice(const char* text) { UIManager::Instance()->ShowLayer<NoticeDlg>(std::string(text)); }

// Calls `use` with every bonus the blueprint's stars switch on: bonus i
// counts while i is below the star; a good without a blueprint has none.
template <class F>
void ForCountedBonuses(int32_t resEnum, const GoodsConfigData& row, F&& use) {
    auto paper = WarehouseData::Instance()->GetUnlockPaperInfo(resEnum);
    if (!paper) return;
    // A negative star is raised to 0 before the cast, since as an unsigned size it would turn huge
    // and switch on the whole list. With star 2 and four bonuses, bonuses 0 and 1 are used; with
    // star 6 all four are, because the row's own size also ends the loop.
    const size_t counted = static_cast<size_t>(std::max(0, paper->star));
    for (size_t i = 0; i < row.incomeInfos.size() && i < counted; ++i) use(row.incomeInfos[i]);
}

bool IsBonus(const IncomeInfo& bonus, PaperPropertyEnum kind) { return bonus.type == static_cast<int32_t>(kind); }

}  // namespace

int32_t MakeManager::GetTotalMakeSeatNum() const { return UserData::Instance()->productionLocation; }

// Counts records, finished or not: a good holds its seat until its record leaves the list, as
// happens in GetMadeGoods.
int32_t MakeManager::GetFreeMakeSeatNum() const {
    return GetTotalMakeSeatNum() - static_cast<int32_t>(WarehouseData::Instance()->makingGoodsList.size());
}

std::vector<GoodsInfo> MakeManager::CalculateMakeNeedRes(int32_t resEnum) {
    std::vector<GoodsInfo> cost;
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(resEnum);
    if (!row) return cost;
    for (const GoodsInfo& entry : row->cost)
        if (entry.count > 0) cost.push_back(entry);
    // Reductions add up in row order. An entry of 5 with bonuses of 2 and 4 costs 3 at star 1; at
    // star 2 it falls to 0 and is dropped. The bonus count is cut to a whole number first, and a
    // bonus for a resource that the good does not need changes nothing.
    ForCountedBonuses(resEnum, *row, [&cost](const IncomeInfo& bonus) {
        if (!IsBonus(bonus, PaperPropertyEnum::ReduceRes)) return;
        auto it = std::find_if(cost.begin(), cost.end(), [&](const GoodsInfo& e) { return e.type == bonus.id; });
        // A reduction as large as the entry makes it free, never a gain.
        if (it != cost.end()) it->count = std::max(0, it->count - static_cast<int32_t>(bonus.count));
    });
    // Entries brought to 0 stay in the list until here, so a further bonus for the same resource
    // still finds its entry and leaves it at 0.
    std::erase_if(cost, [](const GoodsInfo& e) { return e.count <= 0; });
    return cost;
}

float MakeManager::CalculateMakeNeedTime(int32_t resEnum) {
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(resEnum);
    if (!row) return 0;
    float factor = 1;
    // The shares are summed, not multiplied, and the product is cut, not rounded: 90 seconds with
    // one bonus of 0.25 gives 0.75 * 90 = 67.5, so 67.
    ForCountedBonuses(resEnum, *row, [&factor](const IncomeInfo& bonus) {
        if (IsBonus(bonus, PaperPropertyEnum::ReduceTime)) factor -= bonus.count;
    });
    return std::trunc(factor * static_cast<float>(row->time));
}

int32_t MakeManager::CalculateGoodsCoin(int32_t resEnum) {
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(resEnum);
    if (!row) return 0;
    float factor = 1;
    // Works like the time, but upwards: a price of 30 with one bonus of 0.25 gives 37.5, so 37
    // coins.
    ForCountedBonuses(resEnum, *row, [&factor](const IncomeInfo& bonus) {
        if (IsBonus(bonus, PaperPropertyEnum::UpCoin)) factor += bonus.count;
    });
    return static_cast<int32_t>(factor * static_cast<float>(row->price));
}

float MakeManager::CalculateDoubleMakeRate(int32_t resEnum) {
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(resEnum);
    if (!row) return 0;
    float rate = row->doubleMakeRate;
    // Bonuses are added straight to the row's own rate, not scaled by it: 0.25 and a bonus of
    // 0.125 give 0.375. The sum is not capped; RollMadeCount only compares against it, so a rate
    // of 1 doubles for each roll up to 1.
    ForCountedBonuses(resEnum, *row, [&rate](const IncomeInfo& bonus) {
        if (IsBonus(bonus, PaperPropertyEnum::UpDoubleRate)) rate += bonus.count;
    });
    return rate;
}

std::vector<float> MakeManager::CalculateQualityRate(int32_t resEnum) {
    // If the table is not available the array stays empty, and the next call tries to read it
    // again.
    if (qualityRateConfigDataArr.empty()) {
        auto table = ConfigManager::Instance().GetDatabase<GoodsQualityRateConfigDatabase>();
        if (table) {
            table->Load();
            qualityRateConfigDataArr = table->GetAllDataArray();
        }
    }
    int32_t rowIndex = 0;
    if (auto row = WarehouseMgr::Instance()->GetGoodsConfigById(resEnum)) {
        // The bonus count is a row position here, not an amount to add, so the last counted bonus
        // of this kind replaces the earlier ones. Without one, row 0 applies.
        ForCountedBonuses(resEnum, *row, [&rowIndex](const IncomeInfo& bonus) {
            if (IsBonus(bonus, PaperPropertyEnum::UpQualityRate)) rowIndex = static_cast<int32_t>(bonus.count);
        });
    }
    if (rowIndex < 0 || static_cast<size_t>(rowIndex) >= qualityRateConfigDataArr.size() ||
        !qualityRateConfigDataArr[static_cast<size_t>(rowIndex)]) {
        engine::Log::Error("MakeManager: GoodsQualityRateConfig has no row at position " + std::to_string(rowIndex) +
                           " (goods " + std::to_string(resEnum) + "); quality 1");
        return {};
    }
    return qualityRateConfigDataArr[static_cast<size_t>(rowIndex)]->qualityRateArr;
}

bool MakeManager::IsCanMakeGoods(const GoodsConfigData& data) {
    // Seats are tested before resources, so a player short of both gets only the seat notice.
    if (GetFreeMakeSeatNum() <= 0) {
        MakeNotice("制造栏位不足，请升级制作台!");
        return false;
    }
    // A cost reduced away entirely needs only the seat.
    const std::vector<GoodsInfo> cost = CalculateMakeNeedRes(data.id);
    return cost.empty() || UserCtrl::Instance()->IsResAllEnough(cost, true, true);
}

bool MakeManager::MakeGoods(const GoodsConfigData& data) {
    // The check is repeated even if the caller has just made it: OrderSubmitItem checks on the
    // click but calls this when its flight ends, and seats or stock may have changed in between.
    if (!IsCanMakeGoods(data)) return false;
    const std::vector<GoodsInfo> cost = CalculateMakeNeedRes(data.id);
    UserCtrl::Instance()->UpdateResGroup(cost, true);
    auto record = std::make_shared<MakingGoodsInfo>();
    record->resEnum = data.id;
    // The time is fixed at the start; a star bought while the good is being made does not shorten
    // this record.
    record->totalTime = CalculateMakeNeedTime(data.id);
    record->makeTime = 0;
    WarehouseData* warehouse = WarehouseData::Instance();
    // The record is in the list before the events go out, so a listener that counts the free seats
    // already sees this one taken.
    warehouse->makingGoodsList.push_back(record);
    warehouse->RecordRecentlyMakeGoods(data.id);
    EventManager::Instance()->TriggerEvent("MakeGoods", record);
    EventManager::Instance()->TriggerEvent("EventMainOtherTaskCount", TaskType::MakingItem);
    return true;
}

int32_t MakeManager::RollMadeCount(int32_t resEnum) {
    // The comparison includes the rate itself: with a rate of 0.25, a roll of 0.25 still gives 2
    // units and 0.26 gives 1.
    const float r = engine::Random::Range(0.0f, 1.0f);
    return r <= CalculateDoubleMakeRate(resEnum) ? 2 : 1;
}

void MakeManager::GetMadeGoods(const std::shared_ptr<MakingGoodsInfo>& makingGoodsInfo, const glm::vec3& seatWorldPos) {
    if (!makingGoodsInfo) return;
    GetMadeGoods(makingGoodsInfo, seatWorldPos, RollMadeCount(makingGoodsInfo->resEnum));
}

void MakeManager::GetMadeGoods(const std::shared_ptr<MakingGoodsInfo>& makingGoodsInfo, const glm::vec3& seatWorldPos,
                               int32_t count) {
    if (!makingGoodsInfo) return;
    // The record is matched by pointer, so pass the one from the list; a copy with equal values
    // would leave the seat taken. Call this once for a record, because the delivery below does not
    // depend on the erase having found it.
    std::erase(WarehouseData::Instance()->makingGoodsList, makingGoodsInfo);
    if (count >= 2) MakeNotice("双重制造!");
    StartDeliveries(makingGoodsInfo->resEnum, std::max(1, count), seatWorldPos, true);
    DayTaskControl::Instance()->AddDayTask(static_cast<int32_t>(DailyTaskType::Make_Production), 1, -1);
}

void MakeManager::GetGoods(const GoodsInfo& goodsInfo, const glm::vec3& originPos, bool isUIPos) {
    StartDeliveries(goodsInfo.type, goodsInfo.count, originPos, isUIPos);
}

void MakeManager::StartDeliveries(int32_t resEnum, int32_t count, const glm::vec3& pos, bool isUIPos) {
    // Every unit is stored now, so a quit loses none; only their flights to
    // the storage button leave one by one.
    int32_t stored = 0;
    while (stored < count && StoreOne(resEnum)) ++stored;
    FlyUnitsToStorage(resEnum, stored, pos, isUIPos);
}

void MakeManager::FlyUnitsToStorage(int32_t resEnum, int32_t count, const glm::vec3& pos, bool isUIPos) {
    // Three units leave after 0, 0.5 and 1 second. A count of 0 starts nothing.
    for (int32_t k = 0; k < count; ++k)
        CoroutineManager::Instance()->ExecuteOnce(FlyLater(resEnum, kUnitInterval * static_cast<float>(k), pos, isUIPos));
}

int32_t MakeManager::RollQuality(const std::vector<float>& thresholds, float r) {
    // Thresholds are cumulative and need to rise: with 0.7, 0.9 and 1.0, a roll of 0.5 gives
    // quality 1, 0.8 gives 2 and 0.95 gives 3. An empty list falls through to 1, which is what
    // CalculateQualityRate relies on when its row is absent.
    for (size_t i = 0; i < thresholds.size(); ++i)
        if (r <= thresholds[i]) return static_cast<int32_t>(i) + 1;
    return 1;
}

bool MakeManager::StoreOne(int32_t resEnum) {
    const int32_t quality = RollQuality(CalculateQualityRate(resEnum), engine::Random::Range(0.0f, 1.0f));
    if (quality > 1) MakeNotice("恭喜获得稀有物品!");
    if (!WarehouseMgr::Instance()->AddGoodsItem(resEnum, quality, 1)) {
        MakeNotice("仓库已满!");
        return false;
    }
    // Task progress is reported only after the warehouse has taken the unit.
    EventManager::Instance()->TriggerEvent("EventMainUpdateResTaskCount", static_cast<ResEnum>(resEnum), 1);
    return true;
}

void MakeManager::FlyToStorage(int32_t resEnum, const glm::vec3& pos, bool isUIPos) {
    // Without a main layer the flight is skipped; no goods depend on it.
    if (MainLayer* main = UIManager::Instance()->GetLayer<MainLayer>())
        main->GoodsFlyToWarehouse(static_cast<ResEnum>(resEnum), pos, isUIPos);
}

bool MakeManager::DeliverOne(int32_t resEnum, const glm::vec3& pos, bool isUIPos) {
    if (!StoreOne(resEnum)) return false;
    FlyToStorage(resEnum, pos, isUIPos);
    return true;
}

// `pos` is taken by value because the routine resumes after the caller's reference may have ended.
engine::Routine MakeManager::FlyLater(int32_t resEnum, float delay, glm::vec3 pos, bool isUIPos) {
    co_yield engine::WaitForSeconds(delay);
    FlyToStorage(resEnum, pos, isUIPos);
}

bool MakeManager::PaperStarUp(int32_t resEnum) {
    auto paper = WarehouseData::Instance()->GetUnlockPaperInfo(resEnum);
    if (!paper) {
        MakeNotice("物品图纸还没解锁!");
        return false;
    }
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(resEnum);
    // `paperChipArr` is indexed by the star to be reached: going from star 0 to 1 costs entry 1,
    // and entry 0 is not read here. With four entries the top star is 3, since the next index, 4,
    // is past the end.
    const size_t next = static_cast<size_t>(std::max(0, paper->star)) + 1;
    if (!row || next >= row->paperChipArr.size()) {
        // The top star has no price: refused, nothing taken.
        engine::Log::Error("MakeManager: goods " + std::to_string(resEnum) + " has no star above " +
                           std::to_string(paper->star));
        MakeNotice("图纸碎片不够!");
        return false;
    }
    const int32_t cost = row->paperChipArr[next];
    if (WarehouseData::Instance()->paperChip < cost) {
        MakeNotice("图纸碎片不够!");
        AddGoodsClass shortage;
        shortage.resEnum = ResEnum::PaperChip;
        // The callback captures nothing and looks the layers up when it runs, so it does not
        // matter which of them are still open by then.
        shortage.callBack = [] {
            UIManager* ui = UIManager::Instance();
            ui->HideLayer<PaperDetailsDig>();
            ui->HideLayer<MakeLayer>();
            if (MainLayer* main = ui->GetLayer<MainLayer>()) main->OnExploreBtClick();
        };
        UIManager::Instance()->ShowLayer<AddGoodsLayer>(shortage);
        return false;
    }
    UserCtrl::Instance()->UpdateRes(ResEnum::PaperChip, -cost, false);
    // The event follows both the payment and the new star, so listeners that recalculate costs or
    // bonuses read the raised value.
    paper->star += 1;
    EventManager::Instance()->TriggerEvent("PaperStarUp", resEnum);
    return true;
}

std::vector<std::shared_ptr<GoodsConfigData>> MakeManager::GetCanUnlockGoodsConfigArr() {
    std::vector<std::shared_ptr<GoodsConfigData>> out;
    const int32_t level = UserData::Instance()->productionUnitsLevel;
    WarehouseData* warehouse = WarehouseData::Instance();
    for (auto& row : WarehouseMgr::Instance()->GetCfgAllGoods())
        if (row && !warehouse->IsPaperUnlock(row->id) && row->lv <= level) out.push_back(row);
    return out;
}

void MakeManager::UpdateResContent(const std::vector<GoodsInfo>& goodsInfoArr, engine::Transform* container) {
    if (!container) return;
    container->gameObject()->SetActive(true);
    // Child 0 serves as the pattern for the clones, so a container without children cannot be
    // filled.
    if (container->childCount() == 0) return;
    // The break matters: a failed clone adds no child, and the loop would otherwise never end.
    while (container->childCount() < static_cast<int32_t>(goodsInfoArr.size()))
        if (!engine::Instantiate(container->GetChild(0)->gameObject(), container)) break;
    for (int32_t k = 0; k < container->childCount(); ++k) {
        engine::Transform* child = container->GetChild(k);
        // Surplus children are hidden, not destroyed, and are switched on again when a longer list
        // comes. An empty list hides them all but leaves the container itself active.
        if (k >= static_cast<int32_t>(goodsInfoArr.size())) {
            child->gameObject()->SetActive(false);
            continue;
        }
        const GoodsInfo& entry = goodsInfoArr[static_cast<size_t>(k)];
        child->gameObject()->SetActive(true);
        if (auto* icon = child->gameObject()->GetComponent<engine::Image>())
            icon->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(entry.type)));
        if (engine::Transform* t = child->Find("Text"))
            if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(std::to_string(entry.count));
    }
}

}  // namespace game
