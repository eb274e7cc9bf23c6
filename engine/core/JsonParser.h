#pragma once
// The thread's simdjson parser, for the readers that take JSON text straight
// into their own structures. One parser a thread keeps its buffers between
// texts.

#include <simdjson.h>

#include <string_view>

namespace engine::JsonParser {

simdjson::ondemand::parser& Parser();
// `text` copied into the thread's buffer with the padding simdjson reads past
// the end; valid until the next call on this thread.
simdjson::padded_string_view Padded(std::string_view text);

}  // namespace engine::JsonParser
