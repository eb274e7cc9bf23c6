#pragma once
// The thread's simdjson parser, for the readers that take JSON text straight
// into their own structures. One parser a thread keeps its buffers between
// texts.

#include <simdjson.h>

#include <cstdint>
#include <string_view>

namespace engine::JsonParser {

simdjson::ondemand::parser& Parser();
// `text` copied into the thread's buffer with the padding simdjson reads past
// the end; valid until the next call on this thread.
simdjson::padded_string_view Padded(std::string_view text);

// A number's kind and value. (Not through get_number(), which gives 0 for a
// double of more than 19 digits in this simdjson.)
struct Number {
    simdjson::ondemand::number_type type{};
    int64_t i = 0;   // signed_integer: whatever fits int64, -0 and 0 too
    uint64_t u = 0;  // unsigned_integer: 2^63 and above
    double d = 0;    // floating_point_number: with a fraction or exponent
};
// False beyond 64 bits or a double's range, or for no number at all.
template <class V>
bool ReadNumber(V& v, Number& n) {
    using simdjson::ondemand::number_type;
    if (v.get_number_type().get(n.type)) return false;
    switch (n.type) {
        case number_type::floating_point_number: return !v.get_double().get(n.d);
        case number_type::signed_integer: return !v.get_int64().get(n.i);
        case number_type::unsigned_integer: return !v.get_uint64().get(n.u);
    }
    return false;
}

}  // namespace engine::JsonParser
