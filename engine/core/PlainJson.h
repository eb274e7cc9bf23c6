#pragma once
// A quick reader for the plain form of JSON that the data files and table
// cells use: numbers, texts (escapes but \u), arrays, objects with distinct
// keys, true, false, null. It gives exactly what the JSON library's reading
// gives (the same value kinds: a non-negative integer unsigned, a negative
// one signed, a fraction or exponent a double), and declines anything else
// (\u escapes, duplicate keys, numbers beyond 64 bits, nesting past 64), which
// callers then hand to the JSON library for its meaning or its error.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine::PlainJson {

// The kind of a number read by ScanNumber.
enum class NumberKind { Unsigned, Signed, Double };

struct Number {
    NumberKind kind = NumberKind::Unsigned;
    uint64_t u = 0;
    int64_t i = 0;
    double d = 0;
    // As the JSON library converts each kind to float.
    float AsFloat() const {
        return kind == NumberKind::Double ? static_cast<float>(d)
                                          : kind == NumberKind::Signed ? static_cast<float>(i) : static_cast<float>(u);
    }
};

// Reads one JSON number at `p` (no white space before it); false, with `p`
// anywhere, when there is none or it is beyond what the quick reader takes.
bool ScanNumber(const char*& p, const char* end, Number& out);

// The whole text as one JSON value, or none when it is not of the plain form.
std::optional<Json> Parse(std::string_view text);
// The same, through the JSON library when the text is not of the plain form:
// Json::parse's value, or its parse_error.
Json Read(const std::string& text);

}  // namespace engine::PlainJson
