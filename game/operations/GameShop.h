#pragma once
// The game shop: nine slots drawn from the shop table by slot and technology
// level, each sold once for resources or an ad, with rewards that follow the
// player's production; a re-draw of all nine for a growing diamond price.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/config/ShopRows.h"
#include "game/operations/OperationsTypes.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameShopGrid : public engine::Behaviour {
public:
    engine::Ref<engine::Image> rewardImg, expendImg;
    engine::Ref<engine::Text> rewardCount, expendCount;
    engine::Ref<engine::Button> resBtn, videoBt;
    engine::Ref<engine::Transform> resBtOver;
    ShopRandomConfigData data;
    std::shared_ptr<InventoryConfigData> rewardInventoryConfigData, expendInventoryConfigData;
    std::shared_ptr<ProductionEfficiencyConfigData> productionEfficiencyConfigData;
    int32_t rewardNum = 0;
    int32_t expendNum = 0;
    int32_t id = 0;

    void Init(int32_t tempId, const GameShopInfo& info);
    void RemoveListener();
    void UpdateData(const ShopRandomConfigData& row);
    void UpdateUI();
    void UpdateRewardUI();
    void UpdateExpendUI();
    void UpdateBt();
    void OnResBt();
    void OnVideoBt();
    // False, with the notice, when warehouse goods find no room.
    bool GetResReward();
    engine::Routine ShowCollectGoods(int32_t num);

    // The amount a reward row gives by its rules.
    static int32_t RewardAmount(const InventoryConfigData& reward, int32_t mult,
                                const ProductionEfficiencyConfigData* factors);
    static const char* SlotStatistics(int32_t slot);

    // The slot this grid shows is still the stored one, unsold, and gives something.
    bool IsForSale() const;

private:
    bool found = false;
    static bool PressShowsNewDay();
    bool IsGoodsReward() const;
    // Whether the warehouse has room for the reward's goods.
    bool HasRoom() const;
};

class ShopDlg : public BaseLayer {
public:
    static constexpr const char* GridPath = "Prefabs/UI/Dlg/GameShopDlg/GameShopGrid";
    static constexpr int32_t SlotCount = 9;

    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Button> updateBt;
    std::vector<std::shared_ptr<ShopRandomConfigData>> configData;
    int32_t updateExpendCoin = 10;
    engine::Ref<engine::Transform> goodsImg;
    std::vector<engine::Ref<engine::Transform>> goodsImgList;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnNewDay();
    void OnCloseBtClick();
    void OnUpdateBt();
    void UpdateContent();
    // A row for the slot: uniformly over the candidates that give something
    // now but the last (the only one when there is one); an empty row (id −1)
    // without candidates.
    ShopRandomConfigData GetRandomData(int32_t gridType) const;
    std::vector<ShopRandomConfigData> GetAccordIdData(int32_t gridType) const;
    static std::vector<ShopRandomConfigData> GetAccordLevelData(const std::vector<ShopRandomConfigData>& tempDataList);
    // Whether the row's reward works out at more than nothing now.
    static bool GivesSomething(const ShopRandomConfigData& row);
    void GoodsFlyToWarehouse(int32_t resEnum, const glm::vec3& seatWorldPos, bool isUIPos);
    // ⌊completed^1.5⌋ × 10.
    static int32_t UpdatePrice(int32_t recodeUpdateCompleteShopCount);

private:
    std::vector<engine::Ref<GameShopGrid>> grids;
    void ShowPrice();
};

}  // namespace game
