#pragma once
// The error that stops the loading of the config tables: a missing resource, a
// header cell without a label and a field name, or a row longer than its header.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace game {

class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const std::string& message, int32_t line = 0) : std::runtime_error(message), mLine(line) {}
    // The 1-based line of the table text, or 0 when the error is not about a line.
    int32_t Line() const { return mLine; }

private:
    int32_t mLine;
};

}  // namespace game
