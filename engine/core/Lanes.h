#pragma once
// glm's matrix products worked four floats at a time. Each lane does the
// same float operations in the same order as glm's own code, so the results
// are the same bits; the build has no fused multiply-add to change that.
// glm's scalar code is not inlined at our optimisation level, which made
// these products the largest cost of merging and placing many small meshes.

#include <cstring>

#include <glm/glm.hpp>

namespace engine::lanes {

using F4 = float __attribute__((vector_size(16)));

inline F4 Load(const glm::vec4& v) {
    F4 r;
    std::memcpy(&r, &v, sizeof r);
    return r;
}
// The fourth lane is 0.
inline F4 Load(const glm::vec3& v) {
    F4 r{0.0f, 0.0f, 0.0f, 0.0f};
    std::memcpy(&r, &v, sizeof v);
    return r;
}
inline void Store(glm::vec4& out, F4 v) { std::memcpy(&out, &v, sizeof out); }
inline void Store(glm::vec3& out, F4 v) { std::memcpy(&out, &v, sizeof out); }

// A 4 x 4 matrix's columns.
struct Mat4 {
    F4 c[4];
    Mat4() = default;
    explicit Mat4(const glm::mat4& m) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) c[i] = Load(m[i]);
    }
    void StoreTo(glm::mat4& m) const {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) Store(m[i], c[i]);
    }
    // glm's m * vec4(x, y, z, w): (c0 x + c1 y) + (c2 z + c3 w).
    F4 Apply(float x, float y, float z, float w) const { return (c[0] * x + c[1] * y) + (c[2] * z + c[3] * w); }
    // glm's vec3(m * vec4(p, 1)).
    F4 Point(const glm::vec3& p) const { return Apply(p.x, p.y, p.z, 1.0f); }
};

// A 3 x 3 matrix's columns, the fourth lanes 0.
struct Mat3 {
    F4 c[3];
    Mat3() = default;
    explicit Mat3(const glm::mat3& m) {
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) c[i] = Load(m[i]);
    }
    // glm's m * v: (c0 x + c1 y) + c2 z.
    F4 Apply(const glm::vec3& v) const { return (c[0] * v.x + c[1] * v.y) + c[2] * v.z; }
};

// glm's a * b: each column ((a0 b.x + a1 b.y) + a2 b.z) + a3 b.w.
inline Mat4 Multiply(const Mat4& a, const glm::mat4& b) {
    Mat4 r;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const glm::vec4& bc = b[i];
        r.c[i] = ((a.c[0] * bc.x + a.c[1] * bc.y) + a.c[2] * bc.z) + a.c[3] * bc.w;
    }
    return r;
}
inline glm::mat4 Multiply(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 r;
    Multiply(Mat4(a), b).StoreTo(r);
    return r;
}

}  // namespace engine::lanes
