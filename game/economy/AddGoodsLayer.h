#pragma once
// The resource-shortage popup: names the short resource and offers to go
// where it comes from (its producer or exploration) or to buy it in a shop.

#include <any>

#include "engine/core/Object.h"
#include "game/core/Callback.h"
#include "game/core/ResEnum.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The popup's argument; shown by value or as a shared pointer.
class AddGoodsClass {
public:
    ResEnum resEnum = ResEnum::Coin;
    // Run before the go action; may be empty.
    Action callBack;
};

class AddGoodsLayer : public BaseLayer {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> resImg;
    engine::Ref<engine::Text> numText;
    engine::Ref<engine::Transform> goBtn;
    engine::Ref<engine::Transform> buyBtn;
    ResEnum resType = ResEnum::Coin;
    Action callback;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;

    // "生产收集" when the resource's producer is built and idle, "去建造"
    // before, "探索收集" for exploration; empty when there is no go button.
    static std::string GoCaption(ResEnum res);

    void OnCloseBtClick();
    void OnGoBtClick();
    void OnBuyBtClick();

private:
    void Close();
};

}  // namespace game
