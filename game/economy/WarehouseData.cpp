/*
 * Holds the player's unlocked blueprints, the goods in making and the recently made goods, and
 * supplies the set of ids that count as stock. Blueprints live in a plain list that is searched
 * from end to end, so UnlockPaper checks for an existing entry before it spends chips and appends
 * one. Mend cuts the making list down to the seats in the stored user record, and
 * UpdateMakingGoodsOfflineTime moves the remaining goods forward by the time spent away.
 */
#include "game/economy/WarehouseData.h"

#include <algorithm>

#include <string>

#include "engine/core/Log.h"
#include "game/core/AutoSave.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/economy/EconomyDlgs.h"
#include "game/economy/WarehouseMgr.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

AUTOSAVE_RECORD(WarehouseData);

namespace {
using GoodsIds = RowIds<GoodsConfigDatabase>;
using MaterialIds = RowIds<MaterialConfigDatabase>;
// Both tables must be known, or ids from the other one would look invalid.
bool StockKnown() { return GoodsIds::Known() && MaterialIds::Known(); }
bool StockHas(int64_t id) { return GoodsIds::Has(id) || MaterialIds::Has(id); }
std::vector<int64_t> StockList() {
    std::vector<int64_t> ids = GoodsIds::Ids();
    for (int64_t id : MaterialIds::Ids()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}
}  // namespace

const engine::IdSet& StockIds() {
    // Built once and shared by reference. It holds functions rather than a list, so each question
    // is put to the tables when it is asked.
    static const engine::IdSet set{"goods or material row", &StockKnown, &StockHas, &StockList};
    return set;
}

WarehouseData::WarehouseData() {
    auto first = std::make_shared<PaperInfo>();
    // A new record starts with this one blueprint already unlocked.
    first->resEnum = 1000;
    unlockPaperList.push_back(std::move(first));
}

bool WarehouseData::IsPaperUnlock(int32_t resEnum) const { return GetUnlockPaperInfo(resEnum) != nullptr; }

std::shared_ptr<PaperInfo> WarehouseData::GetUnlockPaperInfo(int32_t resEnum) const {
    // Null entries are skipped. The caller shares the found entry, so changes made through it
    // reach the list.
    for (const auto& paper : unlockPaperList)
        if (paper && paper->resEnum == resEnum) return paper;
    return nullptr;
}

bool WarehouseData::UnlockPaper(int32_t resEnum) {
    if (IsPaperUnlock(resEnum)) {
        engine::Log::Error("图纸已经解锁过了，id：" + std::to_string(resEnum));
        return false;
    }
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(resEnum);
    if (!row || row->paperChipArr.empty()) {
        engine::Log::Error("WarehouseData: goods " + std::to_string(resEnum) + " has no blueprint price");
        return false;
    }
    // The first array element is the price; the empty check above makes reading it valid. Holding
    // exactly that many chips is enough.
    const int32_t cost = row->paperChipArr[0];
    if (paperChip >= cost) {
        UserCtrl::Instance()->UpdateRes(ResEnum::PaperChip, -cost, false);
        auto paper = std::make_shared<PaperInfo>();
        paper->resEnum = resEnum;
        unlockPaperList.push_back(std::move(paper));
        return true;
    }
    UIManager* ui = UIManager::Instance();
    ui->ShowLayer<NoticeDlg>(std::string("图纸碎片不足"));
    AddGoodsClass shortage;
    shortage.resEnum = ResEnum::PaperChip;
    // Captures nothing and looks the layers up when it runs, because those open now may be gone by
    // then.
    shortage.callBack = [] {
        UIManager* layers = UIManager::Instance();
        layers->HideLayer<MakeLayer>();
        if (MainLayer* main = layers->GetLayer<MainLayer>()) main->OnExploreBtClick();
    };
    ui->ShowLayer<AddGoodsLayer>(shortage);
    return false;
}

void WarehouseData::Mend(RecordMends& mends) {
    const engine::Json user = mends.Other(UserData::Key());
    // Without a stored user record the seats are not known yet.
    if (!user.is_object() || !user.contains("productionLocation") || !user["productionLocation"].is_number_integer())
        return;
    // A negative seat count becomes 0 first; cast directly to size_t it would turn into a huge
    // number and nothing would be trimmed.
    const auto kept = static_cast<size_t>(std::max<int64_t>(user["productionLocation"].get<int64_t>(), 0));
    if (makingGoodsList.size() > kept) {
        // The report is made before the resize because it quotes the old length: with 5 goods and
        // 3 seats it names goods 4 to 5, counted from 1.
        mends.Add("makingGoodsList", "a list of " + std::to_string(makingGoodsList.size()),
                  "holds more goods in making than the " + std::to_string(kept) + " making seats",
                  "goods " + std::to_string(kept + 1) + " to " + std::to_string(makingGoodsList.size()) +
                      " are dropped");
        makingGoodsList.resize(kept);
    }
}

void WarehouseData::UpdateMakingGoodsOfflineTime(float offlineTime) {
    for (const auto& making : makingGoodsList) {
        if (!making) continue;
        // Progress stops at the total: 50 + 100 against a total of 120 gives 120. The inner max
        // keeps the upper bound from falling below 0, which std::clamp requires.
        making->makeTime = std::clamp(making->makeTime + offlineTime, 0.0f, std::max(making->totalTime, 0.0f));
    }
}

// Searches from the back and removes only the last matching entry.
void WarehouseData::ClearPaperInfo(int32_t resEnum) {
    for (auto it = unlockPaperList.rbegin(); it != unlockPaperList.rend(); ++it) {
        if (*it && (*it)->resEnum == resEnum) {
            // The base of a reverse iterator lies one past its element, so stepping on first gives
            // the element itself. The return must follow, as erase invalidates the loop's
            // iterators.
            unlockPaperList.erase(std::next(it).base());
            return;
        }
    }
}

void WarehouseData::RecordRecentlyMakeGoods(int32_t goodsId) {
    // Removing the id first moves a repeated item to the newest place, at the end, instead of
    // listing it twice.
    std::erase(recentlyMakeGoodsIdList, goodsId);
    // Leaves at most 9 before the push, so the list holds up to 10 ids and the oldest, at the
    // front, goes first.
    if (recentlyMakeGoodsIdList.size() > 9) recentlyMakeGoodsIdList.erase(recentlyMakeGoodsIdList.begin());
    recentlyMakeGoodsIdList.push_back(goodsId);
}

}  // namespace game
