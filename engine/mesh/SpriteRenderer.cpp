/*
 * Registers the sprite and text components and passes their fields to a visitor under fixed keys,
 * base class fields first.
 */
#include "engine/mesh/SpriteRenderer.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumField.h"

namespace engine {

ENGINE_REGISTER_CLASS(SpriteRenderer);
ENGINE_REGISTER_CLASS(TextMesh);

void SpriteRenderer::VisitFields(Visitor& v) {
    Renderer::VisitFields(v);
    v("sprite", sprite);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("sortingOrder", sortingOrder);
}

void TextMesh::VisitFields(Visitor& v) {
    Component::VisitFields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("characterSize", characterSize);
    v("color", color);
    // The names stand in the order of TextAnchor3D's values; a change to the enum's order needs
    // the same change here.
    VisitEnumByName(v, "anchor", anchor,
                    {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                     "LowerLeft", "LowerCenter", "LowerRight"});
}

}  // namespace engine
