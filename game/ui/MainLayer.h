#pragma once
// The station's main screen: button groups in the corners and along the
// bottom. So far the groups and the two buttons other features aim at.

#include "engine/core/Object.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class MainLayer : public BaseLayer {
public:
    engine::Ref<engine::RectTransform> leftTop;
    engine::Ref<engine::RectTransform> rightTop;
    engine::Ref<engine::RectTransform> bottom;
    engine::Ref<engine::RectTransform> rightBottom;
    // The side tips.
    engine::Ref<engine::RectTransform> leftBottom;
    // "Bottom/OrderBt" and "Bottom/StorageBt".
    engine::Ref<engine::Transform> orderBt;
    engine::Ref<engine::Transform> storageBt;

    engine::Transform* OrderBt() const { return orderBt.get(); }

    void InitProperty() override;
};

}  // namespace game
