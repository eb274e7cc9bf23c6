#pragma once
// Names that are unique within one naming pass.

#include <string>
#include <unordered_set>

namespace game {

class StringUtils {
public:
    // Starts a new naming pass: every raw name is free again.
    static void BeginNoRepeatNaming();
    // `rawName` when it was not handed out in this pass, else `rawName` followed
    // by a space and the first free number from 0.
    static std::string GetNoRepeatName(const std::string& rawName);

private:
    static std::unordered_set<std::string>& NoRepeatNames();
};

}  // namespace game
