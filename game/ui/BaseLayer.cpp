/*
 * Supplies the default show and hide steps of a dialog, the layer names, and the design-time reset
 * that matches the parent's name against them.
 */
#include "game/ui/BaseLayer.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseLayer);

const char* LayerName(LayerEnum layer) {
    switch (layer) {
        case LayerEnum::SceneLayer: return "SceneLayer";
        case LayerEnum::BackLayer: return "BackLayer";
        case LayerEnum::NormalLayer: return "NormalLayer";
        case LayerEnum::TipLayer: return "TipLayer";
        case LayerEnum::TopLayer: return "TopLayer";
        // Count and values outside the enum end here.
        default: return "Count";
    }
}

void BaseLayer::OnShow(const std::any& obj) {
    param = obj;
    gameObject()->SetActive(true);
}

float BaseLayer::HideAni() {
    gameObject()->SetActive(false);
    // No animation, so nothing has to wait.
    return 0;
}

void BaseLayer::Reset() {
    gameObject()->SetName(GetTypeName());
    // The fallback when there is no parent or its name matches no layer.
    layerEnum = LayerEnum::SceneLayer;
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    for (int32_t i = 0; i < static_cast<int32_t>(LayerEnum::Count); ++i)
        if (parent->gameObject()->name() == LayerName(static_cast<LayerEnum>(i))) layerEnum = static_cast<LayerEnum>(i);
}

// The show argument, param, is left out: it belongs to one show.
void BaseLayer::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("layerEnum", layerEnum);
    v("layerShowEnum", layerShowEnum);
}

}  // namespace game
