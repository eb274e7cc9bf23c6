#pragma once
// One JSON number read straight from text, as the JSON library reads it, for
// the readers that scan large lists of numbers themselves.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::JsonNumber {

struct Value {
    bool integer = false;  // no fraction and no exponent
    int64_t i = 0;         // an integer: -0 reads as 0
    double d = 0;          // otherwise: the nearest double, ties to even
};

namespace detail {

inline constexpr int kMaxPow5 = 27;  // 5^27 < 2^63

constexpr uint64_t Pow5(int k) {
    uint64_t p = 1;
    for (int i = 0; i < k; ++i) p *= 5;
    return p;
}

inline constexpr uint64_t kPow5[kMaxPow5 + 1] = {
    Pow5(0),  Pow5(1),  Pow5(2),  Pow5(3),  Pow5(4),  Pow5(5),  Pow5(6),  Pow5(7),  Pow5(8),  Pow5(9),
    Pow5(10), Pow5(11), Pow5(12), Pow5(13), Pow5(14), Pow5(15), Pow5(16), Pow5(17), Pow5(18), Pow5(19),
    Pow5(20), Pow5(21), Pow5(22), Pow5(23), Pow5(24), Pow5(25), Pow5(26), Pow5(27)};

inline int BitLength(unsigned __int128 x) {
    const auto hi = static_cast<uint64_t>(x >> 64), lo = static_cast<uint64_t>(x);
    return hi ? 128 - __builtin_clzll(hi) : lo ? 64 - __builtin_clzll(lo) : 0;
}

// q * 2^exp2 rounded to 53 bits, ties to even; `sticky` says q was cut
// from a larger exact value. Zero when the result is not a normal double.
inline double Round(unsigned __int128 q, bool sticky, int exp2) {
    const int shift = BitLength(q) - 53;
    uint64_t mant;
    if (shift <= 0) {
        mant = static_cast<uint64_t>(q) << -shift;
    } else {
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        const unsigned __int128 rest = q & ((half << 1) - 1);
        mant = static_cast<uint64_t>(q >> shift);
        if (rest > half || (rest == half && (sticky || (mant & 1)))) ++mant;
    }
    exp2 += shift;
    if (mant >> 53) {
        mant >>= 1;
        ++exp2;
    }
    const int64_t biased = exp2 + 52 + 1023;
    if (biased < 1 || biased > 2046) return 0;
    const uint64_t bits = static_cast<uint64_t>(biased) << 52 | (mant & ((uint64_t{1} << 52) - 1));
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// m * 10^e exactly rounded, for a nonzero m and |e| <= 27 (zero when that
// is no normal double). Below 2^53 with |e| <= 22 both operands are exact
// doubles and one operation rounds; otherwise 10^e is 5^e * 2^e, and both
// m * 5^e and (m << s) / 5^e are whole 128-bit operations.
inline double Scale(uint64_t m, int e) {
    static constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (m <= (uint64_t{1} << 53) && e >= -22 && e <= 22)
        return e >= 0 ? static_cast<double>(m) * kPow10[e] : static_cast<double>(m) / kPow10[-e];
    using u128 = unsigned __int128;
    if (e >= 0) return Round(static_cast<u128>(m) * kPow5[e], false, e);
    const int s = 127 - (64 - __builtin_clzll(m));
    const u128 n = static_cast<u128>(m) << s;
    const uint64_t d = kPow5[-e];
    return Round(n / d, n % d != 0, e - s);
}

inline bool Digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The digits from q on added to m, eight at a time while eight are there
// (m wraps beyond 19 digits, which the caller then does not use).
inline const char* Digits(const char* q, const char* end, uint64_t& m) {
    while (end - q >= 8) {
        uint64_t v;
        std::memcpy(&v, q, sizeof v);
        if (((v & 0xF0F0F0F0F0F0F0F0) | (((v + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) != 0x3333333333333333)
            break;
        v -= 0x3030303030303030;
        v = v * 10 + (v >> 8);
        v = ((v & 0x000000FF000000FF) * (100 + (1000000ull << 32)) +
             ((v >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32))) >> 32;
        m = m * 100000000 + v;
        q += 8;
    }
    while (q < end && Digit(*q)) m = m * 10 + static_cast<uint64_t>(*q++ - '0');
    return q;
}

}  // namespace detail

// Reads the number at `p` (JSON's grammar exactly) and moves `p` past it.
// False for anything else, and for numbers whose reading is left to the full
// reader: integers beyond 64 signed bits, and fractions that come out
// infinite, subnormal or zero from nonzero digits.
inline bool Read(const char*& p, const char* end, Value& out) {
    using detail::Digit;
    const char* s = p;
    const char* q = p;
    const bool negative = q < end && *q == '-';
    if (negative) ++q;
    if (q == end || !Digit(*q)) return false;
    // The significant digits, exactly while there are at most 19 of them.
    uint64_t m = 0;
    int digits = 0, exp10 = 0;
    if (*q == '0') {
        ++q;
    } else {
        const char* first = q;
        q = detail::Digits(q, end, m);
        digits = static_cast<int>(q - first);
    }
    bool integer = true;
    if (q < end && *q == '.') {
        integer = false;
        const char* first = ++q;
        if (m == 0)
            while (q < end && *q == '0') ++q;
        const char* significant = q;
        q = detail::Digits(q, end, m);
        if (q == first) return false;
        digits += static_cast<int>(q - significant);
        exp10 = -static_cast<int>(q - first);
    }
    if (q < end && (*q == 'e' || *q == 'E')) {
        integer = false;
        ++q;
        const bool down = q < end && *q == '-';
        if (q < end && (*q == '+' || *q == '-')) ++q;
        const char* first = q;
        int e = 0;
        while (q < end && Digit(*q)) {
            if (e < 100000) e = e * 10 + (*q - '0');
            ++q;
        }
        if (q == first) return false;
        exp10 += down ? -e : e;
    }
    const bool many = digits > 19;
    out.integer = integer;
    if (integer) {
        if (many || m > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return false;
        out.i = negative ? static_cast<int64_t>(0 - m) : static_cast<int64_t>(m);
    } else if (m == 0 && !many) {
        out.d = negative ? -0.0 : 0.0;
    } else {
        if (!many && exp10 >= -detail::kMaxPow5 && exp10 <= detail::kMaxPow5) {
            out.d = detail::Scale(m, exp10);
            if (negative) out.d = -out.d;
        } else {
            const auto r = std::from_chars(s, q, out.d);
            if (r.ec != std::errc{} || r.ptr != q) return false;
        }
        if (!std::isnormal(out.d)) return false;
    }
    p = q;
    return true;
}

}  // namespace engine::JsonNumber
