/*
 * Converts between screen points and a rectangle's plane: a screen point becomes a ray, the ray is
 * met with the plane in world space, and the hit is taken into local space for the containment
 * test. Each step builds on the one before, and a failed one returns false with the output point
 * left unwritten. A null camera means that world x and y already are screen coordinates.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, const glm::vec2& screenPoint) {
    if (camera) return camera->ScreenPointToRay(screenPoint);
    return Ray(glm::vec3(screenPoint, 0.0f), glm::vec3(0, 0, 1));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                              const Camera* camera, glm::vec3& worldPoint) {
    if (!rect) return false;
    const glm::mat4& m = rect->WorldMatrix();
    glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    glm::vec3 origin(m[3]);
    Ray ray = ScreenPointToRay(camera, screenPoint);
    float denom = glm::dot(normal, ray.direction);
    // The normal is not of unit length, but its scale cancels out in t. A value near zero means
    // the plane is seen edge-on or the rectangle is scaled flat, so there is no single hit.
    if (std::abs(denom) < 1e-12f) return false;
    float t = glm::dot(normal, origin - ray.origin) / denom;
    // Without a camera the screen is a plane of its own: behind or in front does not matter.
    if (camera && t < 0) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                              const Camera* camera, glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = glm::vec2(rect->WorldInverse() * glm::vec4(world, 1.0f));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    // The local point has a meaningful value only after the call succeeds, so the order of this
    // test matters.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect->rect().Contains(local);
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint) {
    if (camera) return glm::vec2(camera->WorldToScreenPoint(worldPoint));
    return glm::vec2(worldPoint);
}

}  // namespace engine
