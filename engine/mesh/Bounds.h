#pragma once
// An axis-aligned box: centre and half sizes. A default box sits at the
// origin with no size, and encapsulating grows it from there.

#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}

    static Bounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx) {
        Bounds b;
        b.SetMinMax(mn, mx);
        return b;
    }

    glm::vec3 size() const { return extents * 2.0f; }
    void SetSize(const glm::vec3& s) { extents = s * 0.5f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    void SetMinMax(const glm::vec3& mn, const glm::vec3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    void Encapsulate(const glm::vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    void Expand(float amount) { extents += glm::vec3(amount * 0.5f); }
    void Expand(const glm::vec3& amount) { extents += amount * 0.5f; }

    // Inclusive: points on the faces are inside.
    bool Contains(const glm::vec3& p) const {
        glm::vec3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Inclusive: boxes that touch intersect.
    bool Intersects(const Bounds& b) const {
        glm::vec3 amn = min(), amx = max(), bmn = b.min(), bmx = b.max();
        return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
               amx.z >= bmn.z;
    }
    glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }
    float SqrDistance(const glm::vec3& p) const {
        glm::vec3 d = p - ClosestPoint(p);
        return glm::dot(d, d);
    }

    // The box around this one after a transform (a point matrix).
    Bounds Transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        glm::mat3 a(m);
        glm::vec3 e(0.0f);
        for (int i = 0; i < 3; ++i) e += glm::abs(a[i]) * extents[i];
        Bounds b;
        b.center = c;
        b.extents = e;
        return b;
    }

    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace engine
