// The number scanner reads a JSON number to the same double as the C
// library (nearest, ties to even) or declines; it never takes what JSON does
// not allow.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "engine/core/JsonNumber.h"

using engine::JsonNumber::Read;
using engine::JsonNumber::Value;

namespace {

// "i<value>", "d<bits>" or "declined", with how much of the text was taken.
std::string Scanned(const std::string& text) {
    const char* p = text.data();
    Value v;
    if (!Read(p, text.data() + text.size(), v)) return p == text.data() ? "declined" : "declined but moved";
    std::string taken = "/" + std::to_string(p - text.data());
    if (v.integer) return "i" + std::to_string(v.i) + taken;
    uint64_t bits;
    std::memcpy(&bits, &v.d, sizeof bits);
    return "d" + std::to_string(bits) + taken;
}

std::string Strtod(const std::string& text) {
    const double d = std::strtod(text.c_str(), nullptr);
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return "d" + std::to_string(bits) + "/" + std::to_string(text.size());
}

}  // namespace

TEST(JsonNumber, FractionsReadToTheCLibrarysDouble) {
    const char* texts[] = {
        "0.0", "-0.0", "3.5", "1e2", "2.5E-3", "1E+2", "0.1", "0.30000000000000004", "3.2335782051086426",
        "-1.5298985545086907e-07", "1.00000000000000011102230246251565404236316680908203125",
        "9007199254740993.0", "9007199254740992.5", "9007199254740994.5", "1.7976931348623157e308",
        "2.2250738585072014e-308", "123456789012345678901234567890.0", "0.000000000000000000000000000001234",
        "1234567890123456789e-27", "1234567890123456789e27", "18446744073709551615.0",
        "4.9406564584124654e-3", "0e99999999999", "-0.0e-5", "7.0000000000000000000000001",
        // exact halves between two doubles, with and without a digit after
        "9007199254740993e0", "9007199254740995e0", "90071992547409930000e-4", "900719925474099300001e-5",
    };
    for (std::string text : texts) EXPECT_EQ(Scanned(text), Strtod(text)) << text;
    // Random fractions of 1 to 19 digits with exponents around the usual
    // range, every one read as strtod reads it.
    std::mt19937_64 rng(7);
    for (int n = 0; n < 200000; ++n) {
        const int digits = 1 + static_cast<int>(rng() % 19);
        std::string mant;
        for (int k = 0; k < digits; ++k) mant += static_cast<char>('0' + (k == 0 ? 1 + rng() % 9 : rng() % 10));
        const int point = static_cast<int>(rng() % (digits + 1));
        std::string text = (rng() & 1 ? "-" : "") + (point == 0 ? "0" : mant.substr(0, point)) + "." +
                           (point == digits ? "0" : mant.substr(point));
        if (rng() % 3 == 0) text += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
        EXPECT_EQ(Scanned(text), Strtod(text)) << text;
        if (HasFailure()) break;
    }
}

TEST(JsonNumber, IntegersAndWhatItDeclines) {
    struct Case {
        const char* text;
        const char* scanned;
    } cases[] = {
        {"0", "i0/1"}, {"-0", "i0/2"}, {"7,", "i7/1"}, {"-9223372036854775808", "i-9223372036854775808/20"},
        {"9223372036854775807]", "i9223372036854775807/19"},
        // left to the full reader: beyond 64 signed bits, beyond the
        // normal range, or zero from nonzero digits
        {"9223372036854775808", "declined"}, {"-9223372036854775809", "declined"},
        {"99999999999999999999", "declined"}, {"1e400", "declined"}, {"1e-400", "declined"},
        {"4.9e-324", "declined"}, {"-1e309", "declined"},
        // no JSON number
        {"01", "i0/1"}, {".5", "declined"}, {"1.", "declined"}, {"1.e5", "declined"}, {"1e", "declined"},
        {"1e+", "declined"}, {"-", "declined"}, {"+1", "declined"}, {"--1", "declined"}, {"", "declined"},
        {"x", "declined"}, {"-.5", "declined"}, {"0x10", "i0/1"}, {"1.5e5x", "d4684393973593145344/5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Scanned(c.text), c.scanned) << c.text;
}
