#pragma once
// World-space collider shapes and the exact ray tests of the round and box
// ones. Contacts, overlaps and meshes go through the collision world.

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/mesh/Bounds.h"
#include "engine/render/Ray.h"

namespace engine {

struct WorldShape {
    enum class Kind { None, Sphere, Capsule, Box, Mesh };
    Kind kind = Kind::None;
    glm::vec3 center{0.0f};  // sphere and box centre; capsule midpoint; mesh origin
    float radius = 0.0f;     // sphere and capsule
    glm::vec3 a{0.0f}, b{0.0f};  // capsule segment ends
    glm::mat3 axes{1.0f};    // box and mesh: unit axes as columns
    glm::vec3 half{0.0f};    // box: half sizes along the axes
    Bounds aabb;

    static WorldShape Sphere(const glm::vec3& c, float r);
    static WorldShape Capsule(const glm::vec3& a, const glm::vec3& b, float r);
    static WorldShape Box(const glm::vec3& c, const glm::mat3& axes, const glm::vec3& half);
};

namespace Geometry {

// First entry of the ray into a sphere, capsule or box within maxDistance. A
// ray that starts inside the shape does not hit it.
bool Raycast(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal);
// Where the ray (as a line from its origin) enters and leaves the box within
// maxDistance; entry is 0 when it starts inside.
bool RayThroughBounds(const Bounds& b, const Ray& ray, float maxDistance, float& entry, float& exit);
#if defined(__SSE2__)
// Raycast for a box on four lanes (the fourth unused), to the bit: the same
// sums into the box's frame, and of the slabs entered last the first axis,
// as a loop over the axes takes it. c0, c1, c2 the rows of its axes, o from
// its centre. Inline, so that code built for AVX has its own copy: called
// out of AVX code, a build without it paid for the switch at every box.
[[gnu::always_inline]] inline bool RayBoxLanes(const WorldShape& s, __m128 c0, __m128 c1, __m128 c2, __m128 ov,
                                               __m128 dv, __m128 half, float maxDistance, float& distance,
                                               glm::vec3& normal) {
    auto into = [&](__m128 v) __attribute__((always_inline)) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_shuffle_ps(v, v, 0x00)), _mm_mul_ps(c1, _mm_shuffle_ps(v, v, 0x55))),
                          _mm_mul_ps(c2, _mm_shuffle_ps(v, v, 0xaa)));
    };
    const __m128 o = into(ov), d = into(dv);
    const __m128 magnitude = _mm_set1_ps(-0.0f);
    const __m128 absO = _mm_andnot_ps(magnitude, o);
    // Starts inside: no hit.
    if ((_mm_movemask_ps(_mm_cmple_ps(absO, half)) & 7) == 7) return false;
    // An axis the ray hardly moves along: it stays in the slab or misses.
    const int still = _mm_movemask_ps(_mm_cmplt_ps(_mm_andnot_ps(magnitude, d), _mm_set1_ps(1e-6f))) & 7;
    if ((still & _mm_movemask_ps(_mm_cmpgt_ps(absO, half))) != 0) return false;
    const __m128 t1 = _mm_div_ps(_mm_sub_ps(_mm_xor_ps(half, magnitude), o), d);
    const __m128 t2 = _mm_div_ps(_mm_sub_ps(half, o), d);
    alignas(16) float lo[4], hi[4], dl[4];
    _mm_store_ps(lo, _mm_min_ps(t2, t1));
    _mm_store_ps(hi, _mm_max_ps(t1, t2));
    _mm_store_ps(dl, d);
    float tmin = -std::numeric_limits<float>::max(), tmax = std::numeric_limits<float>::max();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (still & (1 << i)) continue;
        if (lo[i] > tmin) {
            tmin = lo[i];
            axis = i;
        }
        tmax = std::min(tmax, hi[i]);
    }
    if (tmin > tmax || axis < 0 || tmin < 0 || tmin > maxDistance) return false;
    distance = tmin;
    normal = s.axes[axis] * (dl[axis] > 0 ? -1.0f : 1.0f);
    return true;
}

// The same as Raycast for a box, with the box as lanes x, y, z, 0 kept by
// its owner: `rows` the rows of its axes, its centre and half size; and the
// ray's origin and direction (at least 0.5 long squared) as lanes too.
[[gnu::always_inline]] inline bool RaycastBox(const WorldShape& s, const float (*rows)[4], const float* center,
                                              const float* half, __m128 o, __m128 d, float maxDistance, float& distance,
                                              glm::vec3& normal) {
    return RayBoxLanes(s, _mm_load_ps(rows[0]), _mm_load_ps(rows[1]), _mm_load_ps(rows[2]),
                       _mm_sub_ps(o, _mm_load_ps(center)), d, _mm_load_ps(half), maxDistance, distance, normal);
}

// x, y, z in the low lanes, 0 in the fourth.
inline __m128 Lanes(const glm::vec3& v) {
    // x and y as one unaligned 8-byte load (a vec3 is only 4-byte aligned).
    return _mm_movelh_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i_u*>(&v.x))), _mm_load_ss(&v.z));
}

// Where the ray (o, d as lanes) leaves the box (its corners mn, mx) within maxDistance, false
// when it misses it: RayThroughBounds to the bit, the three axes at once.
inline bool ExitFromBox(__m128 mn, __m128 mx, __m128 o, __m128 d, float maxDistance, float& exit) {
    // An axis the ray hardly moves along: it stays in the slab or misses.
    // The unused fourth lane stands still inside its slab: it bounds nothing.
    const __m128 still = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), d), _mm_set1_ps(1e-6f));
    const __m128 outside = _mm_and_ps(still, _mm_or_ps(_mm_cmplt_ps(o, mn), _mm_cmpgt_ps(o, mx)));
    if (_mm_movemask_ps(outside) != 0) return false;
    const __m128 t1 = _mm_div_ps(_mm_sub_ps(mn, o), d), t2 = _mm_div_ps(_mm_sub_ps(mx, o), d);
    __m128 lo = _mm_min_ps(t2, t1), hi = _mm_max_ps(t1, t2);
    lo = _mm_andnot_ps(still, lo);  // 0: no later than the start
    hi = _mm_or_ps(_mm_and_ps(still, _mm_set1_ps(HUGE_VALF)), _mm_andnot_ps(still, hi));
    lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
    lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
    hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
    hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
    const float entry = std::max(0.0f, _mm_cvtss_f32(lo)), out = std::min(maxDistance, _mm_cvtss_f32(hi));
    if (entry > out) return false;
    exit = out;
    return true;
}
#endif

}  // namespace Geometry

}  // namespace engine
