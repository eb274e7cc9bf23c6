#include "game/economy/MakeManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/config/ConfigManager.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

void MakeManager::GetGoods(const GoodsInfo& goodsInfo, const glm::vec3& originPos, bool isUIPos) {
    for (int32_t k = 0; k < goodsInfo.count; ++k)
        CoroutineManager::Instance()->ExecuteOnce(Deliver(goodsInfo.type, 0.5f * static_cast<float>(k), originPos, isUIPos));
}

std::vector<float> MakeManager::CalculateQualityRate(int32_t resEnum) {
    if (qualityRateConfigDataArr.empty()) {
        auto table = ConfigManager::Instance().GetDatabase<GoodsQualityRateConfigDatabase>();
        if (table) {
            table->Load();
            qualityRateConfigDataArr = table->GetAllDataArray();
        }
    }
    size_t rowIndex = 0;
    auto paper = WarehouseData::Instance()->GetUnlockPaperInfo(resEnum);
    auto row = paper ? WarehouseMgr::Instance()->GetGoodsConfigById(resEnum) : nullptr;
    if (paper && row) {
        for (size_t i = 0; i < row->incomeInfos.size() && static_cast<int64_t>(i) < paper->star; ++i) {
            const IncomeInfo& bonus = row->incomeInfos[i];
            if (bonus.type == static_cast<int32_t>(PaperPropertyEnum::UpQualityRate))
                rowIndex = static_cast<size_t>(std::max(0, static_cast<int32_t>(bonus.count)));
        }
    }
    if (rowIndex >= qualityRateConfigDataArr.size()) {
        engine::Log::Error("MakeManager: GoodsQualityRateConfig has no row at position " + std::to_string(rowIndex) +
                           "; quality 1");
        return {};
    }
    return qualityRateConfigDataArr[rowIndex]->qualityRateArr;
}

int32_t MakeManager::RollQuality(const std::vector<float>& thresholds, float r) {
    for (size_t i = 0; i < thresholds.size(); ++i)
        if (r <= thresholds[i]) return static_cast<int32_t>(i) + 1;
    return 1;
}

engine::Routine MakeManager::Deliver(int32_t resEnum, float delay, glm::vec3 /*pos*/, bool /*isUIPos*/) {
    co_yield engine::WaitForSeconds(delay);
    const int32_t quality = RollQuality(MakeManager::Instance()->CalculateQualityRate(resEnum), engine::Random::Range(0.0f, 1.0f));
    if (quality > 1) UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("恭喜获得稀有物品!"));
    if (WarehouseMgr::Instance()->AddGoodsItem(resEnum, quality, 1)) {
        EventManager::Instance()->TriggerEvent("EventMainUpdateResTaskCount", static_cast<ResEnum>(resEnum), 1);
    } else {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("仓库已满!"));
    }
}

}  // namespace game
