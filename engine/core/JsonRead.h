#pragma once
// Reading JSON text into the JSON library's value. The text goes through
// simdjson first, which reads it several times faster, and gives exactly
// what the library's own reading gives (the same value kinds: a non-negative
// integer unsigned, a negative one signed, a fraction or exponent a double;
// keys in their order). What simdjson refuses or reads otherwise (duplicate
// keys, numbers beyond 64 bits or a double's range, nesting past 64, any
// fault) goes to the library for its meaning or its error.

#include <optional>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine::JsonRead {

// The whole text as one JSON value, or none when simdjson leaves it to the
// library.
std::optional<Json> Parse(std::string_view text);
// Json::parse's value, or its parse_error.
Json Read(std::string_view text);

}  // namespace engine::JsonRead
