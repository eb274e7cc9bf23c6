/*
 * Registers both components with the class registry and hands their stored fields to a visitor,
 * those of the base class first.
 */
#include "engine/render/Effects.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumField.h"

namespace engine {

ENGINE_REGISTER_CLASS(PostProcessStage);
ENGINE_REGISTER_CLASS(HighlightEffect);

void PostProcessStage::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("blur", blur);
}

void HighlightEffect::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("highlighted", highlighted);
    v("outlineWidth", outlineWidth);
    // The names stand in the enumerators' order: High, value 1, comes second.
    VisitEnumByName(v, "outlineQuality", outlineQuality, {"Fastest", "High", "Highest"});
    v("outlineColor", outlineColor);
    v("glow", glow);
    v("innerGlow", innerGlow);
    v("overlay", overlay);
}

}  // namespace engine
