/*
 * Keeps one parser and one growing text buffer per thread, so threads share neither and later
 * texts reuse the memory.
 */
#include "engine/core/JsonParser.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine::JsonParser {

simdjson::ondemand::parser& Parser() {
    thread_local simdjson::ondemand::parser parser;
    return parser;
}

simdjson::padded_string_view Padded(std::string_view text) {
    thread_local std::unique_ptr<char[]> buffer;
    thread_local size_t capacity = 0;
    const size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (need > capacity) {
        // Old contents are dropped, not copied, so growing invalidates earlier views.
        capacity = std::max(need, capacity * 2);
        buffer.reset(new char[capacity]);
    }
    // An empty view may hold a null pointer, which memcpy must not get.
    if (!text.empty()) std::memcpy(buffer.get(), text.data(), text.size());
    std::memset(buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return simdjson::padded_string_view(buffer.get(), text.size(), capacity);
}

}  // namespace engine::JsonParser
