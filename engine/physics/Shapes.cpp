/*
 * Builds world-space spheres, capsules and boxes together with their axis-aligned bounds, and
 * finds where a ray enters them. Raycast chooses the test by the shape's kind, while
 * RayThroughBounds tests the bounds alone. Directions must be of unit length, since ray parameters
 * are used directly as distances. A ray that starts inside a sphere or capsule does not hit it,
 * whereas one that starts inside bounds enters them at 0.
 */
#include "engine/physics/Shapes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kEps = 1e-6f;

// The fallback covers vectors too short to give a direction, where the division would produce huge
// or invalid values.
glm::vec3 SafeNormal(const glm::vec3& v, const glm::vec3& fallback) {
    float len = glm::length(v);
    return len > kEps ? v / len : fallback;
}

// Projects p onto the line and clamps to the ends. For a = (0, 0, 0), b = (0, 2, 0) and p = (1, 3,
// 0), t is 6 / 4 = 1.5, clamped to 1, which gives b. A segment with no length returns a; its
// squared length is compared with the squared tolerance.
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < kEps * kEps) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Solves t² + 2bt + cc = 0 for the nearer root, which relies on a unit direction. From (0, 0, -5)
// along +z at a unit sphere in the origin, b = -5, cc = 24 and disc = 1, so t = 4. A negative t
// means the sphere lies behind; t is meaningful only when the result is true.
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

#if defined(__SSE2__)
bool RayBox(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) {
    const glm::mat3& a = s.axes;
    // _mm_set_ps takes the highest lane first, so c0 holds the x parts of the three axes in order,
    // c1 the y parts and c2 the z parts. This is the transposed matrix by columns: c0 * x + c1 * y
    // + c2 * z expresses a vector along the box's axes.
    const __m128 c0 = _mm_set_ps(0.0f, a[2][0], a[1][0], a[0][0]), c1 = _mm_set_ps(0.0f, a[2][1], a[1][1], a[0][1]),
                 c2 = _mm_set_ps(0.0f, a[2][2], a[1][2], a[0][2]);
    const glm::vec3 o = ray.origin - s.center;
    return Geometry::RayBoxLanes(s, c0, c1, c2, _mm_set_ps(0.0f, o.z, o.y, o.x),
                                 _mm_set_ps(0.0f, ray.direction.z, ray.direction.y, ray.direction.x),
                                 _mm_set_ps(0.0f, s.half.z, s.half.y, s.half.x), maxDistance, distance, normal);
}
#endif

}  // namespace

WorldShape WorldShape::Sphere(const glm::vec3& c, float r) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = c;
    s.radius = r;
    // Both ends sit at the centre, so the sphere also reads as a capsule without length.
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
    // The box around the two end points, grown by the radius: ends (0, 0, 0) and (0, 2, 0) with
    // radius 0.5 span -0.5 to 2.5 in y.
    s.aabb = Bounds::FromMinMax(glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r));
    return s;
}

WorldShape WorldShape::Box(const glm::vec3& c, const glm::mat3& axes, const glm::vec3& half) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = c;
    s.axes = axes;
    s.half = half;
    // Each axis adds its absolute share to every world direction. A box with halves of 0.5 turned
    // 45 degrees about y reaches about 0.707 in x and z and 0.5 in y. The axes must be of unit
    // length for this to hold.
    glm::vec3 e = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    s.aabb.center = c;
    s.aabb.extents = e;
    return s;
}

namespace Geometry {

// Narrows the stretch from 0 to maxDistance by one pair of planes per axis. From (0, 0, -5) along
// +z with bounds from -1 to 1 and a reach of 10, entry is 4 and exit 6; a reach of 5 cuts the exit
// to 5. Both are written only on success.
bool RayThroughBounds(const Bounds& b, const Ray& ray, float maxDistance, float& entry, float& exit) {
    glm::vec3 mn = b.min(), mx = b.max();
    float tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // Nearly parallel to these planes: dividing by d would be useless, and the ray either
        // stays between them or misses.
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
    entry = tmin;
    exit = tmax;
    return true;
}

bool Raycast(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) {
    // Ray leaves a zero direction as zero, which is turned away here; a unit direction gives 1.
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
            // Missed by every part, best stays at its start: no hit at any
            // reach, not one at the largest float.
            float best = std::numeric_limits<float>::max();
            bool met = false;
            // Keeps the nearest of up to three hits. Sphere parts hidden inside the cylinder
            // cannot win, as a ray from outside meets the capsule's surface before them.
            auto meet = [&](float t) {
                best = std::min(best, t);
                met = true;
            };
            float ts;
            if (RaySphere(s.a, s.radius, ray, ts)) meet(ts);
            if (RaySphere(s.b, s.radius, ray, ts)) meet(ts);
            // The side of the cylinder between the two end spheres.
            glm::vec3 ba = s.b - s.a, oa = ray.origin - s.a;
            float baba = glm::dot(ba, ba), bard = glm::dot(ba, ray.direction), baoa = glm::dot(ba, oa);
            float rdoa = glm::dot(ray.direction, oa), oaoa = glm::dot(oa, oa);
            float qa = baba - bard * bard;
            // qa nears zero when the ray runs along the axis, and baba when the capsule is almost
            // a sphere; in both cases the end spheres decide alone.
            if (baba > kEps && qa > kEps) {
                float qb = baba * rdoa - baoa * bard;
                float qc = baba * oaoa - baoa * baoa - s.radius * s.radius * baba;
                float h = qb * qb - qa * qc;
                if (h >= 0) {
                    float tc = (-qb - std::sqrt(h)) / qa;
                    // The place along the axis, scaled so that a is 0 and b is baba; beyond that
                    // range the end spheres answer. With ends (0, 0, 0) and (0, 2, 0), radius 0.5
                    // and a ray from (-3, 1, 0) along +x, tc is (12 - 2) / 4 = 2.5 and y is 2 of
                    // 4.
                    float y = baoa + tc * bard;
                    if (tc >= 0 && y > 0 && y < baba) meet(tc);
                }
            }
            if (!met || best > maxDistance) return false;
            distance = best;
            glm::vec3 p = ray.GetPoint(best);
            // The nearest point of the segment serves side and ends alike: at an end it is the
            // sphere's centre.
            normal = SafeNormal(p - ClosestOnSegment(s.a, s.b, p), -ray.direction);
            return true;
        }
        case WorldShape::Kind::Box: {
#if defined(__SSE2__)
            return RayBox(s, ray, maxDistance, distance, normal);
#else
            glm::mat3 inv = glm::transpose(s.axes);
            // Into the box's own axes; the transpose is the inverse only while those axes are
            // orthonormal.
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
                // Moving towards + on an axis, the ray enters through the face on the - side,
                // whose normal points to -.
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
            // A negative tmin means that the box was entered behind the origin.
            if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;
            distance = tmin;
            normal = s.axes[axis] * sign;
            return true;
#endif
        }
        default:
            return false;
    }
}

}  // namespace Geometry

}  // namespace engine
