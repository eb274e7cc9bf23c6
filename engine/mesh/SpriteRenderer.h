#pragma once
// Flat things in the scene: a sprite on a quad and a 3D text mesh. The
// sprite and font are asset names; what is shown is state for now.
//
// SpriteRenderer stored: "sprite", "color", "flipX", "flipY", "sortingOrder".
// TextMesh stored: "text", "fontSize", "characterSize", "color", "anchor".

#include <string>

#include "engine/core/Component.h"
#include "engine/mesh/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::string sprite;  // asset name; "" for none
    Color color = Color::white();
    bool flipX = false, flipY = false;
    int32_t sortingOrder = 0;
    void VisitFields(Visitor& v) override;
};

enum class TextAnchor3D : uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                                    LowerLeft, LowerCenter, LowerRight };

// The text of a mesh drawn in the world (with the object's MeshRenderer).
class TextMesh : public Component {
public:
    std::string text;
    int32_t fontSize = 0;  // 0: the font's own
    float characterSize = 1;
    Color color = Color::white();
    TextAnchor3D anchor = TextAnchor3D::UpperLeft;
    void VisitFields(Visitor& v) override;
};

}  // namespace engine
