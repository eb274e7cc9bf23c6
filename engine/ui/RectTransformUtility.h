#pragma once
// Screen points and UI rectangles. `camera` is the camera that shows the
// rectangle's canvas: none for a screen-space overlay canvas, whose world
// units are screen pixels.

#include <glm/glm.hpp>

#include "engine/render/Ray.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The ray through a screen point: the camera's, or straight into the screen without one.
    static Ray ScreenPointToRay(const Camera* camera, const glm::vec2& screenPoint);
    // Where the ray through the screen point meets the rectangle's plane, in
    // the rectangle's local space; false when it misses the plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screenPoint,
                                             const Camera* camera);
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint);
};

}  // namespace engine
