/*
 * Stores a rectangle as a corner and a size, and answers edge, containment and overlap queries
 * through the min and max accessors, which also cope with negative sizes.
 */
#pragma once
// An axis-aligned rectangle: position is the minimum corner (bottom-left in
// screen and UI space, where y goes up).

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    Rect(const glm::vec2& position, const glm::vec2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

    // A negative width extends to the left of x: Rect(10, 0, -4, 2) has xMin 6 and xMax 10.
    float xMin() const { return std::min(x, x + width); }
    float yMin() const { return std::min(y, y + height); }
    float xMax() const { return std::max(x, x + width); }
    float yMax() const { return std::max(y, y + height); }
    glm::vec2 min() const { return {xMin(), yMin()}; }
    glm::vec2 max() const { return {xMax(), yMax()}; }
    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Inclusive at the minimum edges, exclusive at the maximum ones.
    bool Contains(const glm::vec2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // Strict comparisons, so rectangles that merely share an edge do not overlap: one ending at x
    // 10 and one starting there give 10 < 10, which is false.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // Compares the stored fields exactly, so Rect(10, 0, -4, 2) and Rect(6, 0, 4, 2) differ though
    // they cover the same area.
    bool operator==(const Rect&) const = default;

    void VisitFields(Visitor& v) {
        v("x", x);
        v("y", y);
        v("width", width);
        v("height", height);
    }
};

}  // namespace engine
