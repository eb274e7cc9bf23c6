#pragma once
// Eight floats side by side for the ray walks, in three builds of the same
// operations: one AVX register where the CPU has it, two SSE halves on any
// x86-64, plain floats elsewhere. Each lane does the same single IEEE
// operation in each (no fused multiply-adds), so all three give the same
// bits. The walks written on them (WideWalk.inc, MeshRayWalk.inc) are
// compiled once per build, each inside its namespace; the AVX one only
// runs where the CPU says it has AVX. Physics-internal.

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine {

#if defined(__SSE2__)
namespace rays_sse {

struct F8 {
    __m128 lo, hi;
};
[[gnu::always_inline]] inline F8 Load(const float* p) { return {_mm_load_ps(p), _mm_load_ps(p + 4)}; }
[[gnu::always_inline]] inline void Store(float* p, F8 a) {
    _mm_store_ps(p, a.lo);
    _mm_store_ps(p + 4, a.hi);
}
[[gnu::always_inline]] inline F8 Splat(float x) {
    const __m128 v = _mm_set1_ps(x);
    return {v, v};
}
[[gnu::always_inline]] inline F8 Zero() { return {_mm_setzero_ps(), _mm_setzero_ps()}; }
// *p in all eight lanes, read where it is used.
[[gnu::always_inline]] inline F8 SplatAt(const float* p) {
    const __m128 v = _mm_load1_ps(p);
    return {v, v};
}
#define ENGINE_LANES_OP(name, op) \
    [[gnu::always_inline]] inline F8 name(F8 a, F8 b) { return {op(a.lo, b.lo), op(a.hi, b.hi)}; }
ENGINE_LANES_OP(Add, _mm_add_ps)
ENGINE_LANES_OP(Sub, _mm_sub_ps)
ENGINE_LANES_OP(Mul, _mm_mul_ps)
ENGINE_LANES_OP(Div, _mm_div_ps)
ENGINE_LANES_OP(Min, _mm_min_ps)
ENGINE_LANES_OP(Max, _mm_max_ps)
ENGINE_LANES_OP(CmpLe, _mm_cmple_ps)
ENGINE_LANES_OP(CmpLt, _mm_cmplt_ps)
ENGINE_LANES_OP(CmpGt, _mm_cmpgt_ps)
ENGINE_LANES_OP(And, _mm_and_ps)
ENGINE_LANES_OP(AndNot, _mm_andnot_ps)
ENGINE_LANES_OP(Or, _mm_or_ps)
#undef ENGINE_LANES_OP
[[gnu::always_inline]] inline unsigned Mask(F8 a) {
    return static_cast<unsigned>(_mm_movemask_ps(a.lo) | (_mm_movemask_ps(a.hi) << 4));
}
// Lanes x, y and z of v, each in all eight lanes.
[[gnu::always_inline]] inline void Splat3(__m128 v, F8& x, F8& y, F8& z) {
    const __m128 a = _mm_shuffle_ps(v, v, 0x00), b = _mm_shuffle_ps(v, v, 0x55), c = _mm_shuffle_ps(v, v, 0xaa);
    x = {a, a};
    y = {b, b};
    z = {c, c};
}

}  // namespace rays_sse

#pragma GCC push_options
#pragma GCC target("avx")
namespace rays_avx {

struct F8 {
    __m256 v;
};
[[gnu::always_inline]] inline F8 Load(const float* p) { return {_mm256_load_ps(p)}; }
[[gnu::always_inline]] inline void Store(float* p, F8 a) { _mm256_store_ps(p, a.v); }
[[gnu::always_inline]] inline F8 Splat(float x) { return {_mm256_set1_ps(x)}; }
[[gnu::always_inline]] inline F8 Zero() { return {_mm256_setzero_ps()}; }
[[gnu::always_inline]] inline F8 SplatAt(const float* p) { return {_mm256_broadcast_ss(p)}; }
#define ENGINE_LANES_OP(name, op) \
    [[gnu::always_inline]] inline F8 name(F8 a, F8 b) { return {op(a.v, b.v)}; }
ENGINE_LANES_OP(Add, _mm256_add_ps)
ENGINE_LANES_OP(Sub, _mm256_sub_ps)
ENGINE_LANES_OP(Mul, _mm256_mul_ps)
ENGINE_LANES_OP(Div, _mm256_div_ps)
ENGINE_LANES_OP(Min, _mm256_min_ps)
ENGINE_LANES_OP(Max, _mm256_max_ps)
ENGINE_LANES_OP(And, _mm256_and_ps)
ENGINE_LANES_OP(AndNot, _mm256_andnot_ps)
ENGINE_LANES_OP(Or, _mm256_or_ps)
#undef ENGINE_LANES_OP
// The ordered, quiet comparisons SSE's cmpleps, cmpltps and cmpgtps make.
[[gnu::always_inline]] inline F8 CmpLe(F8 a, F8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LE_OQ)}; }
[[gnu::always_inline]] inline F8 CmpLt(F8 a, F8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)}; }
[[gnu::always_inline]] inline F8 CmpGt(F8 a, F8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_GT_OQ)}; }
[[gnu::always_inline]] inline unsigned Mask(F8 a) { return static_cast<unsigned>(_mm256_movemask_ps(a.v)); }
[[gnu::always_inline]] inline void Splat3(__m128 v, F8& x, F8& y, F8& z) {
    const __m256 w = _mm256_insertf128_ps(_mm256_castps128_ps256(v), v, 1);
    x = {_mm256_permute_ps(w, 0x00)};
    y = {_mm256_permute_ps(w, 0x55)};
    z = {_mm256_permute_ps(w, 0xaa)};
}

}  // namespace rays_avx
#pragma GCC pop_options

#else
namespace rays_plain {

// Min and Max answer as SSE's do: the second when either is not a number.
struct F8 {
    float v[8];
};
inline F8 Load(const float* p) {
    F8 r;
    for (int i = 0; i < 8; ++i) r.v[i] = p[i];
    return r;
}
inline void Store(float* p, F8 a) {
    for (int i = 0; i < 8; ++i) p[i] = a.v[i];
}
inline F8 Splat(float x) {
    F8 r;
    for (float& f : r.v) f = x;
    return r;
}
inline F8 Zero() { return Splat(0.0f); }
inline F8 SplatAt(const float* p) { return Splat(*p); }
#define ENGINE_LANES_OP(name, expr)                                      \
    inline F8 name(F8 a, F8 b) {                                         \
        F8 r;                                                            \
        for (int i = 0; i < 8; ++i) {                                    \
            const float x = a.v[i], y = b.v[i];                          \
            r.v[i] = (expr);                                             \
        }                                                                \
        return r;                                                        \
    }
#define ENGINE_LANES_BITS(x) std::bit_cast<uint32_t>(x)
#define ENGINE_LANES_FLOAT(u) std::bit_cast<float>(static_cast<uint32_t>(u))
ENGINE_LANES_OP(Add, x + y)
ENGINE_LANES_OP(Sub, x - y)
ENGINE_LANES_OP(Mul, x * y)
ENGINE_LANES_OP(Div, x / y)
ENGINE_LANES_OP(Min, x < y ? x : y)
ENGINE_LANES_OP(Max, x > y ? x : y)
ENGINE_LANES_OP(CmpLe, ENGINE_LANES_FLOAT(x <= y ? ~0u : 0u))
ENGINE_LANES_OP(CmpLt, ENGINE_LANES_FLOAT(x < y ? ~0u : 0u))
ENGINE_LANES_OP(CmpGt, ENGINE_LANES_FLOAT(x > y ? ~0u : 0u))
ENGINE_LANES_OP(And, ENGINE_LANES_FLOAT(ENGINE_LANES_BITS(x) & ENGINE_LANES_BITS(y)))
ENGINE_LANES_OP(AndNot, ENGINE_LANES_FLOAT(~ENGINE_LANES_BITS(x) & ENGINE_LANES_BITS(y)))
ENGINE_LANES_OP(Or, ENGINE_LANES_FLOAT(ENGINE_LANES_BITS(x) | ENGINE_LANES_BITS(y)))
#undef ENGINE_LANES_OP
#undef ENGINE_LANES_BITS
#undef ENGINE_LANES_FLOAT
inline unsigned Mask(F8 a) {
    unsigned m = 0;
    for (int i = 0; i < 8; ++i) m |= (std::bit_cast<uint32_t>(a.v[i]) >> 31) << i;
    return m;
}

}  // namespace rays_plain
#endif

}  // namespace engine
