#pragma once
// The resource order dialog: a batch of steel, spar or titanium for coins.

#include <any>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

struct ResOrderInfo;

class ResOrderLayer : public BaseLayer {
public:
    using OrderType = ResOrderInfo;

    engine::Ref<engine::Image> headImg, orderObjectImg;
    engine::Ref<engine::Text> orderTitleText, coinText;
    engine::Ref<engine::Button> refuseBt, completeBt, waitBt;
    std::shared_ptr<ResOrderInfo> mOrderInfo;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void UpdateLayer(const ResOrderInfo& order);
    static std::string GetResSprite(ResEnum resEnum);
    void OnRefuseBtClick();
    void OnCompleteBtClick();
    void OnWaitBtClick();
};

}  // namespace game
