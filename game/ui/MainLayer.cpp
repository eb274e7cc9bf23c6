#include "game/ui/MainLayer.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENGINE_REGISTER_CLASS(MainLayer);

namespace {
engine::Transform* Child(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root->Find(path);
    if (!t) engine::Log::Warn("MainLayer: no child \"" + path + "\"");
    return t;
}
engine::Ref<engine::RectTransform> Group(engine::Transform* root, const std::string& path) {
    return engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(Child(root, path)));
}
}  // namespace

void MainLayer::InitProperty() {
    BaseLayer::InitProperty();
    leftTop = Group(transform(), "LeftTop");
    rightTop = Group(transform(), "RightTop");
    bottom = Group(transform(), "Bottom");
    rightBottom = Group(transform(), "RightBottom");
    leftBottom = Group(transform(), "LeftBottom");
    orderBt = engine::Ref<engine::Transform>(Child(transform(), "Bottom/OrderBt"));
    storageBt = engine::Ref<engine::Transform>(Child(transform(), "Bottom/StorageBt"));
}

}  // namespace game
