#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kEps = 1e-6f;

glm::vec3 SafeNormal(const glm::vec3& v, const glm::vec3& fallback) {
    float len = glm::length(v);
    return len > kEps ? v / len : fallback;
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < kEps * kEps) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Closest points between segments p1-q1 and p2-q2.
void ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                           glm::vec3& c1, glm::vec3& c2) {
    glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

bool RaySphere(const glm::vec3& c, float r, const Ray& ray, float& t) {
    glm::vec3 oc = ray.origin - c;
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0) return false;  // starts inside
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

glm::vec3 BoxClosest(const WorldShape& s, const glm::vec3& p, bool* inside) {
    glm::vec3 local = glm::transpose(s.axes) * (p - s.center);
    glm::vec3 c = glm::clamp(local, -s.half, s.half);
    bool in = c == local;
    if (inside) *inside = in;
    return in ? p : s.center + s.axes * c;
}

// Distance from a point to the box (0 inside).
float BoxDistance(const WorldShape& box, const glm::vec3& p) { return glm::length(p - BoxClosest(box, p, nullptr)); }

// The normal of the box face nearest to a point inside it.
glm::vec3 BoxInsideNormal(const WorldShape& box, const glm::vec3& p) {
    glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
    int best = 0;
    float bestGap = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        float gap = box.half[i] - std::abs(local[i]);
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    return box.axes[best] * (local[best] >= 0 ? 1.0f : -1.0f);
}

// The segment parameter nearest to the box: the distance is convex along the segment.
float SegmentBoxParam(const glm::vec3& a, const glm::vec3& b, const WorldShape& box) {
    float lo = 0, hi = 1;
    for (int i = 0; i < 48; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (BoxDistance(box, a + (b - a) * m1) <= BoxDistance(box, a + (b - a) * m2)) hi = m2;
        else lo = m1;
    }
    return (lo + hi) * 0.5f;
}

// A round shape (sphere or capsule) against anything: its core is a segment.
bool RoundOverlap(const glm::vec3& a, const glm::vec3& b, float r, const glm::vec3& selfCenter, const WorldShape& o,
                  glm::vec3* point, glm::vec3* normal) {
    glm::vec3 core, onOther;
    bool coreInside = false;
    switch (o.kind) {
        case WorldShape::Kind::Sphere: {
            core = ClosestOnSegment(a, b, o.center);
            float d = glm::length(core - o.center);
            if (d > r + o.radius) return false;
            glm::vec3 n = SafeNormal(core - o.center, SafeNormal(selfCenter - o.center, glm::vec3(0, 1, 0)));
            if (point) *point = o.center + n * std::min(o.radius, d);
            if (normal) *normal = n;
            return true;
        }
        case WorldShape::Kind::Capsule: {
            glm::vec3 other;
            ClosestSegmentSegment(a, b, o.a, o.b, core, other);
            float d = glm::length(core - other);
            if (d > r + o.radius) return false;
            glm::vec3 n = SafeNormal(core - other, SafeNormal(selfCenter - o.center, glm::vec3(0, 1, 0)));
            if (point) *point = other + n * std::min(o.radius, d);
            if (normal) *normal = n;
            return true;
        }
        case WorldShape::Kind::Box: {
            float t = glm::length(b - a) > kEps ? SegmentBoxParam(a, b, o) : 0.0f;
            core = a + (b - a) * t;
            onOther = BoxClosest(o, core, &coreInside);
            float d = glm::length(core - onOther);
            if (!coreInside && d > r) return false;
            glm::vec3 n = coreInside ? BoxInsideNormal(o, core) : SafeNormal(core - onOther, glm::vec3(0, 1, 0));
            if (point) *point = onOther;
            if (normal) *normal = n;
            return true;
        }
        default:
            return false;
    }
}

bool BoxBox(const WorldShape& s, const WorldShape& o, glm::vec3* point, glm::vec3* normal) {
    glm::mat3 R, AbsR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(s.axes[i], o.axes[j]);
            AbsR[i][j] = std::abs(R[i][j]) + kEps;
        }
    glm::vec3 tw = o.center - s.center;
    glm::vec3 t(glm::dot(tw, s.axes[0]), glm::dot(tw, s.axes[1]), glm::dot(tw, s.axes[2]));
    const glm::vec3& ea = s.half;
    const glm::vec3& eb = o.half;
    float bestDepth = std::numeric_limits<float>::max();
    glm::vec3 bestAxis(0, 1, 0);
    auto face = [&](float dist, float ra, float rb, const glm::vec3& axis) {
        float depth = ra + rb - std::abs(dist);
        if (depth < 0) return false;
        if (depth < bestDepth) {
            bestDepth = depth;
            // From o towards s.
            bestAxis = dist > 0 ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (!face(t[i], ea[i], rb, s.axes[i])) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (!face(dist, ra, eb[j], o.axes[j])) return false;
    }
    // Edge-edge axes separate but do not give the contact normal here.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    if (normal) *normal = bestAxis;
    if (point) {
        glm::vec3 c1 = BoxClosest(o, s.center, nullptr);
        glm::vec3 c2 = BoxClosest(s, c1, nullptr);
        *point = (c1 + c2) * 0.5f;
    }
    return true;
}

}  // namespace

WorldShape WorldShape::Sphere(const glm::vec3& c, float r) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = c;
    s.radius = r;
    s.a = s.b = c;
    s.aabb = Bounds(c, glm::vec3(2 * r));
    return s;
}

WorldShape WorldShape::Capsule(const glm::vec3& a, const glm::vec3& b, float r) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = r;
    s.aabb = Bounds::FromMinMax(glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r));
    return s;
}

WorldShape WorldShape::Box(const glm::vec3& c, const glm::mat3& axes, const glm::vec3& half) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = c;
    s.axes = axes;
    s.half = half;
    glm::vec3 e = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    s.aabb.center = c;
    s.aabb.extents = e;
    return s;
}

namespace Geometry {

bool RayHitsBounds(const Bounds& b, const Ray& ray, float maxDistance) {
    glm::vec3 mn = b.min(), mx = b.max();
    float tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        if (std::abs(d) < kEps) {
            if (o < mn[i] || o > mx[i]) return false;
            continue;
        }
        float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

bool Raycast(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) {
    if (glm::dot(ray.direction, ray.direction) < 0.5f) return false;
    float t = 0;
    switch (s.kind) {
        case WorldShape::Kind::Sphere: {
            if (!RaySphere(s.center, s.radius, ray, t) || t > maxDistance) return false;
            distance = t;
            normal = SafeNormal(ray.GetPoint(t) - s.center, -ray.direction);
            return true;
        }
        case WorldShape::Kind::Capsule: {
            if (glm::length(ray.origin - ClosestOnSegment(s.a, s.b, ray.origin)) <= s.radius) return false;
            float best = std::numeric_limits<float>::max();
            float ts;
            if (RaySphere(s.a, s.radius, ray, ts)) best = std::min(best, ts);
            if (RaySphere(s.b, s.radius, ray, ts)) best = std::min(best, ts);
            // The side of the cylinder between the two end spheres.
            glm::vec3 ba = s.b - s.a, oa = ray.origin - s.a;
            float baba = glm::dot(ba, ba), bard = glm::dot(ba, ray.direction), baoa = glm::dot(ba, oa);
            float rdoa = glm::dot(ray.direction, oa), oaoa = glm::dot(oa, oa);
            float qa = baba - bard * bard;
            if (baba > kEps && qa > kEps) {
                float qb = baba * rdoa - baoa * bard;
                float qc = baba * oaoa - baoa * baoa - s.radius * s.radius * baba;
                float h = qb * qb - qa * qc;
                if (h >= 0) {
                    float tc = (-qb - std::sqrt(h)) / qa;
                    float y = baoa + tc * bard;
                    if (tc >= 0 && y > 0 && y < baba) best = std::min(best, tc);
                }
            }
            if (best > maxDistance) return false;
            distance = best;
            glm::vec3 p = ray.GetPoint(best);
            normal = SafeNormal(p - ClosestOnSegment(s.a, s.b, p), -ray.direction);
            return true;
        }
        case WorldShape::Kind::Box: {
            glm::mat3 inv = glm::transpose(s.axes);
            glm::vec3 o = inv * (ray.origin - s.center);
            glm::vec3 d = inv * ray.direction;
            if (std::abs(o.x) <= s.half.x && std::abs(o.y) <= s.half.y && std::abs(o.z) <= s.half.z) return false;
            float tmin = -std::numeric_limits<float>::max(), tmax = std::numeric_limits<float>::max();
            int axis = -1;
            float sign = 1;
            for (int i = 0; i < 3; ++i) {
                if (std::abs(d[i]) < kEps) {
                    if (std::abs(o[i]) > s.half[i]) return false;
                    continue;
                }
                float t1 = (-s.half[i] - o[i]) / d[i], t2 = (s.half[i] - o[i]) / d[i];
                float enterSign = d[i] > 0 ? -1.0f : 1.0f;
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                    sign = enterSign;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;
            distance = tmin;
            normal = s.axes[axis] * sign;
            return true;
        }
        default:
            return false;
    }
}

glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& p) {
    switch (s.kind) {
        case WorldShape::Kind::Sphere:
        case WorldShape::Kind::Capsule: {
            glm::vec3 q = s.kind == WorldShape::Kind::Sphere ? s.center : ClosestOnSegment(s.a, s.b, p);
            glm::vec3 d = p - q;
            float len = glm::length(d);
            return len <= s.radius ? p : q + d / len * s.radius;
        }
        case WorldShape::Kind::Box:
            return BoxClosest(s, p, nullptr);
        default:
            return p;
    }
}

bool Contains(const WorldShape& s, const glm::vec3& p) {
    switch (s.kind) {
        case WorldShape::Kind::Sphere:
            return glm::length(p - s.center) <= s.radius;
        case WorldShape::Kind::Capsule:
            return glm::length(p - ClosestOnSegment(s.a, s.b, p)) <= s.radius;
        case WorldShape::Kind::Box: {
            bool inside = false;
            BoxClosest(s, p, &inside);
            return inside;
        }
        default:
            return false;
    }
}

bool Overlap(const WorldShape& s, const WorldShape& o, glm::vec3* point, glm::vec3* normal) {
    using K = WorldShape::Kind;
    if (s.kind == K::None || o.kind == K::None) return false;
    if (!s.aabb.Intersects(o.aabb)) return false;
    if (s.kind == K::Sphere || s.kind == K::Capsule) return RoundOverlap(s.a, s.b, s.radius, s.center, o, point, normal);
    // s is a box.
    if (o.kind == K::Box) return BoxBox(s, o, point, normal);
    glm::vec3 n;
    if (!RoundOverlap(o.a, o.b, o.radius, o.center, s, point, &n)) return false;
    if (normal) *normal = -n;
    return true;
}

}  // namespace Geometry

}  // namespace engine
