// The reading through simdjson gives the JSON library's value, kind for kind,
// or declines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/common/NearMisses.h"
#include "engine/core/JsonRead.h"

using engine::Json;

namespace {

// The value with every number's kind spelled out, so 1 and 1u and 1.0 differ.
std::string Typed(const Json& j) {
    // Json's own comparison treats 1 and 1.0 as equal, so the tests compare these strings instead.
    // Arrays and objects recurse, with a comma after every element.
    switch (j.type()) {
        case Json::value_t::array: {
            std::string s = "[";
            for (const auto& e : j) s += Typed(e) + ",";
            return s + "]";
        }
        case Json::value_t::object: {
            std::string s = "{";
            for (const auto& [k, v] : j.items()) s += k + ":" + Typed(v) + ",";
            return s + "}";
        }
        // The prefix carries the kind: "7" gives u7 and "-7" gives i-7. The text "-0" is a signed
        // zero integer for the library, so it gives i0 where "0" gives u0.
        case Json::value_t::number_unsigned: return "u" + j.dump();
        case Json::value_t::number_integer: return "i" + j.dump();
        case Json::value_t::number_float: {
            const double d = j.get<double>();
            // Hashing the raw bytes compares the doubles bit for bit, besides their printed form.
            std::string bits(reinterpret_cast<const char*>(&d), sizeof d);
            return "d" + j.dump() + "/" + std::to_string(std::hash<std::string>()(bits));
        }
        default: return j.dump();
    }
}

}  // namespace

TEST(JsonRead, ReadsWhatTheLibraryReads) {
    // The long integers are the ends of what fits: 18446744073709551615 is the largest unsigned
    // 64-bit value and -9223372036854775808 the smallest signed one. 9007199254740993.0 is 2^53 +
    // 1, halfway between two doubles, and goes to the even one, 9007199254740992.
    const char* texts[] = {
        "0", "-0", "7", "-7", "18446744073709551615", "-9223372036854775808", "0.1", "-0.0", "1e2", "2.5E-3",
        "0.30000000000000004", "123456789.123456789e-5", "true", "false", "null", "\"\"", "\"UIImg/Goods/a1\"",
        "\"能量匕首 – ok\"", " [ 1 , -2 ,3.5 ]\n", "[]", "{}", "[[], {}, [[1]]]",
        R"([{"type":2,"id":0,"count":2},{"type":0,"id":0,"count":0.1}])", R"({"b": 1, "a": [true, null, "x"]})",
        "\"\x7f\"", R"("a\"b\\c\/d\be\ff\ng\rh\ti")", R"({"k\n": "line\none"})",
        "\"\\u00e9\"", "\"\\ud83d\\ude00\"", "\"a\\u0000b\"", R"({"\u00e9": "\u8239"})",
        // doubles that take care to round: near halfway, beyond 19 digits, subnormal, at the ends of the range
        "1.00000000000000011102230246251565404236316680908203125", "9007199254740993.0", "7.3177701707893310e+15",
        "123456789012345678901234567890.0", "2.2250738585072011e-308", "4.9e-324", "2e-324", "1e-400",
        "1.7976931348623157e308", "3.2335782051086426", "-1.5298985545086907e-16", "9223372036854775807",
    };
    for (const char* text : texts) {
        auto quick = engine::JsonRead::Parse(text);
        // Declining would be allowed by the contract, but for these texts the quick path has to
        // answer itself.
        ASSERT_TRUE(quick) << text;
        EXPECT_EQ(Typed(*quick), Typed(Json::parse(text))) << text;
    }
}

TEST(JsonRead, DeclinesWhatItDoesNotTakeValidOrNot) {
    // An empty result is no verdict on the text, as the first four are valid JSON.
    // 18446744073709551616 is one more than an unsigned 64-bit integer holds.
    const char* texts[] = {
        // valid, left to the library
        R"({"a": 1, "a": 2})", "18446744073709551616", "-9223372036854775809", "1e400",
        // not JSON
        "", " ", "01", "-", "1.", ".5", "1e", "+1", "[1,]", "[1 2]", "{\"a\" 1}", "{a: 1}", "tru", "nul", "[1]x",
        "\"open", "\"\x01\"", "\"a\\x\"", "\"a\\", "\"tab\there\"", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"", "\"\xe8\x88\"", "\"\xf5\x80\x80\x80\"",
        "\"\\ud800\"", "\"\\udc00\"", "\"\\ud83dx\"", "\"\\u12\"", "[1] [2]", "{} {}", "[1]]", "{\"a\": 1}}",
    };
    for (const char* text : texts) EXPECT_FALSE(engine::JsonRead::Parse(text)) << text;
    // Eighty arrays inside each other are valid JSON, so it is the depth alone that is declined.
    std::string deep(80, '[');
    deep += std::string(80, ']');
    EXPECT_FALSE(engine::JsonRead::Parse(deep));
}

TEST(JsonRead, ReadGivesTheLibrarysValueOrErrorForTheRest) {
    EXPECT_EQ(engine::JsonRead::Read("\"\\u00e9\""), Json::parse("\"\\u00e9\""));
    EXPECT_EQ(Typed(engine::JsonRead::Read("{\"a\": [1, -1, 0.5]}")), Typed(Json::parse("{\"a\": [1, -1, 0.5]}")));
    // "[1,]" is among the texts Parse declines, so Read has to fail with the very message the
    // library gives.
    std::string quick, library;
    Json got;
    try {
        got = engine::JsonRead::Read("{\"a\": [1,]}");
    } catch (const Json::parse_error& e) {
        quick = e.what();
    }
    try {
        got = Json::parse("{\"a\": [1,]}");
    } catch (const Json::parse_error& e) {
        library = e.what();
    }
    // Without this, two calls that both failed to throw would leave two empty strings and pass as
    // equal.
    EXPECT_FALSE(library.empty());
    EXPECT_EQ(quick, library);
}

namespace {

// The value with its kinds, or the library's error.
std::string Outcome(const std::function<Json()>& read) {
    // Only parse errors become text; any other exception leaves the function and fails the test.
    // Errors are compared with their full message, so a different position or wording counts as a
    // difference.
    try {
        return Typed(read());
    } catch (const Json::parse_error& e) {
        return std::string("error: ") + e.what();
    }
}

}  // namespace

// Every text one byte away from a few typical ones, valid or not, reads as
// the library reads it, value or error.
TEST(JsonRead, NearMissesReadAsTheLibraryReadsThem) {
    // Between them the seeds hold escapes, a surrogate pair, raw UTF-8 bytes, literals, fractions,
    // an exponent and a negative zero, so that a single changed byte can break each of these.
    const std::string seeds[] = {
        R"({"id": 12, "name": "\u80fd\u91cf", "cost": [0.5, -3, 1e2], "on": true, "off": null})",
        R"([{"type":2,"count":-0},{"type":0,"count":0.1,"tag":"a\"b\\n"}])",
        "\"\xe8\x88\xb9 \\ud83d\\ude00\"",
    };
    // Mostly characters with a meaning in JSON, then a control character, which a string may not
    // hold raw, and 0xe8, which opens a three-byte UTF-8 sequence and is broken when alone.
    constexpr std::string_view replacements("\"\\,:[]{}0-.e xu\x01\xe8");
    int checked = 0;
    for (const std::string& seed : seeds) {
        for (const std::string& text : test::NearMisses(seed, replacements)) {
            EXPECT_EQ(Outcome([&] { return engine::JsonRead::Read(text); }), Outcome([&] { return Json::parse(text); }))
                << text;
            ++checked;
        }
    }
    // Guards against a generator that returns few texts or none, with which the loop would pass
    // without testing much.
    EXPECT_GT(checked, 5000);
}
