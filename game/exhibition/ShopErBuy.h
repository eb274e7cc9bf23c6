#pragma once
// A buyer's purchase bubble at its sale point: a tap closes in on the buyer,
// opens the purchase dialog and holds the buyer while it is open.

#include <memory>

#include "engine/core/Object.h"
#include "game/exhibition/ExhibitionHeaders.h"
#include "game/exhibition/ShopErOrderInfo.h"

namespace engine {
class Image;
}

namespace game {

class ShopErBuy : public BaseExhibitionHerder {
public:
    // The purchase dialog, opened by name with the buyer's record
    // (std::shared_ptr<ShopErOrderInfo>).
    static constexpr const char* OrderLayerName = "ShopErOrderLayer";

    engine::Ref<engine::Image> imgIcon;
    std::shared_ptr<ShopErOrderInfo> info;

    void Awake() override;
    void Init(engine::Transform* partPos, engine::Camera* uiCamera) override;
    void SetIcon(const std::shared_ptr<ShopErOrderInfo>& info);
    void OnClick();
};

}  // namespace game
