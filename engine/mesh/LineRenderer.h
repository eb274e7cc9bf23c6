#pragma once
// A line through a list of points, drawn with a width and colours from its
// start to its end. Points are in world space, or in the object's own space
// when useWorldSpace is off. Stored: "positions", "useWorldSpace",
// "startWidth", "endWidth", "startColor", "endColor", "loop".

#include <vector>

#include <glm/glm.hpp>

#include "engine/mesh/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    int32_t positionCount() const { return static_cast<int32_t>(mPositions.size()); }
    // New points are at the origin; fewer drops the last ones.
    void SetPositionCount(int32_t count);
    // An index outside the line is logged and ignored (read: the origin).
    void SetPosition(int32_t index, const glm::vec3& position);
    glm::vec3 GetPosition(int32_t index) const;
    // Replaces the points; the count follows.
    void SetPositions(std::vector<glm::vec3> positions) { mPositions = std::move(positions); }
    const std::vector<glm::vec3>& GetPositions() const { return mPositions; }

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::white(), endColor = Color::white();
    float widthMultiplier() const { return startWidth; }
    // Both widths at once.
    void SetWidth(float w) { startWidth = endWidth = w; }

    // A point of the line in world space.
    glm::vec3 WorldPosition(int32_t index) const;
    Bounds bounds() const override;
    void VisitFields(Visitor& v) override;

private:
    bool InRange(int32_t index, const char* caller) const;
    std::vector<glm::vec3> mPositions;
};

}  // namespace engine
