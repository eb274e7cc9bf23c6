#include "game/economy/WarehouseData.h"

#include <algorithm>

#include "game/core/AutoSave.h"

namespace game {

AUTOSAVE_RECORD(WarehouseData);

WarehouseData::WarehouseData() {
    auto first = std::make_shared<PaperInfo>();
    first->resEnum = 1000;
    unlockPaperList.push_back(std::move(first));
}

bool WarehouseData::IsPaperUnlock(int32_t resEnum) const { return GetUnlockPaperInfo(resEnum) != nullptr; }

std::shared_ptr<PaperInfo> WarehouseData::GetUnlockPaperInfo(int32_t resEnum) const {
    for (const auto& paper : unlockPaperList)
        if (paper && paper->resEnum == resEnum) return paper;
    return nullptr;
}

void WarehouseData::UpdateMakingGoodsOfflineTime(float offlineTime) {
    for (const auto& making : makingGoodsList) {
        if (!making) continue;
        making->makeTime = std::clamp(making->makeTime + offlineTime, 0.0f, std::max(making->totalTime, 0.0f));
    }
}

void WarehouseData::ClearPaperInfo(int32_t resEnum) {
    for (auto it = unlockPaperList.rbegin(); it != unlockPaperList.rend(); ++it) {
        if (*it && (*it)->resEnum == resEnum) {
            unlockPaperList.erase(std::next(it).base());
            return;
        }
    }
}

void WarehouseData::RecordRecentlyMakeGoods(int32_t goodsId) {
    std::erase(recentlyMakeGoodsIdList, goodsId);
    if (recentlyMakeGoodsIdList.size() > 9) recentlyMakeGoodsIdList.erase(recentlyMakeGoodsIdList.begin());
    recentlyMakeGoodsIdList.push_back(goodsId);
}

}  // namespace game
