/*
 * Hands out names from one process-wide set, which a new pass empties.
 */
#include "game/core/StringUtils.h"

#include <cstdint>

namespace game {

std::unordered_set<std::string>& StringUtils::NoRepeatNames() {
    static std::unordered_set<std::string> names;
    return names;
}

void StringUtils::BeginNoRepeatNaming() { NoRepeatNames().clear(); }

std::string StringUtils::GetNoRepeatName(const std::string& rawName) {
    auto& names = NoRepeatNames();
    if (names.insert(rawName).second) return rawName;
    // Suffixed names enter the set too: asking for "a" three times gives "a", "a 0", "a 1".
    for (uint64_t n = 0;; ++n) {
        std::string candidate = rawName + " " + std::to_string(n);
        if (names.insert(candidate).second) return candidate;
    }
}

}  // namespace game
