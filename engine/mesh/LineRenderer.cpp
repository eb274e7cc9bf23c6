/*
 * Stores a line's points behind checked indices and derives its world-space box from them. Reads
 * and writes by index share one range check, the world position builds on the checked read, and
 * the box is grown from those world positions.
 */
#include "engine/mesh/LineRenderer.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_CLASS(LineRenderer);

// A negative count is taken as 0 and empties the line.
void LineRenderer::SetPositionCount(int32_t count) { mPositions.resize(static_cast<size_t>(std::max(0, count))); }

bool LineRenderer::InRange(int32_t index, const char* caller) const {
    if (index >= 0 && index < positionCount()) return true;
    Log::Error(std::string("LineRenderer.") + caller + " on " + (gameObject() ? gameObject()->name() : "?") +
               ": index " + std::to_string(index) + " outside 0.." + std::to_string(positionCount() - 1));
    return false;
}

void LineRenderer::SetPosition(int32_t index, const glm::vec3& position) {
    if (InRange(index, "SetPosition")) mPositions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int32_t index) const {
    return InRange(index, "GetPosition") ? mPositions[static_cast<size_t>(index)] : glm::vec3(0.0f);
}

glm::vec3 LineRenderer::WorldPosition(int32_t index) const {
    const glm::vec3 p = GetPosition(index);
    if (useWorldSpace || !transform()) return p;
    return glm::vec3(transform()->localToWorldMatrix() * glm::vec4(p, 1.0f));
}

Bounds LineRenderer::bounds() const {
    if (mPositions.empty()) return Renderer::bounds();
    // Starts from the first point, because a default box would pull the world origin in.
    Bounds b(WorldPosition(0), glm::vec3(0.0f));
    for (int32_t i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
    // Expand adds half the amount per side: points at x 0 and 4 with widths 1 and 2 give x from -1
    // to 5.
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

void LineRenderer::VisitFields(Visitor& v) {
    Renderer::VisitFields(v);
    v("positions", mPositions);
    v("useWorldSpace", useWorldSpace);
    v("loop", loop);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
}

}  // namespace engine
