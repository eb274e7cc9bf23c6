#pragma once
// The purchase dialog over a held hall buyer: the goods it wants, their
// price with the favour won by bargaining, and sell, refuse, wait and talk.

#include <any>
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

struct GoodsConfigData;
struct ShopErOrderInfo;

// The purchase dialog's widgets, bound by their child paths.
class AutoShopErOrderLayer : public BaseLayer {
public:
    engine::Ref<engine::Image> imgShopEr;
    engine::Ref<engine::Button> WaitBt;
    engine::Ref<engine::Button> TalkBt;
    engine::Ref<engine::Button> CompleteBt;
    engine::Ref<engine::Button> RefuseBt;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Image> QualityBg;
    engine::Ref<engine::Text> labQuality;
    engine::Ref<engine::Image> ObjectImg;
    engine::Ref<engine::Image> CoinImg;
    engine::Ref<engine::Text> RewardNumText;
    engine::Ref<engine::Text> labShopEr;
    engine::Ref<engine::Image> ObjectImg1;

    void InitProperty() override;
};

class ShopErOrderLayer : public AutoShopErOrderLayer {
public:
    std::shared_ptr<ShopErOrderInfo> orderInfo;
    float price = 0;
    std::shared_ptr<GoodsConfigData> cfg;
    int32_t goodsId = 0;
    engine::Ref<engine::Image> iconBg;

    void InitProperty() override;
    // The argument is the buyer's order (std::shared_ptr<ShopErOrderInfo>).
    void OnShow(const std::any& obj) override;
    void Init();
    // Sells at the price shown, rounded down.
    void OnComplete();
    void OnRefuse();
    void OnWait();
    void OnTalk();
    // Frees the buyer and turns the camera back.
    void OnClose();
    // The price with the favour: a tenth of the price per point.
    void UpdateRewardCoinText(const ShopErOrderInfo& info);
    // The quality on show at the buyer's booth; 1 without one.
    int32_t ShownQuality() const;
};

}  // namespace game
