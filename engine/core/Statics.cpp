/*
 * Collects reset callbacks during the run and calls them in reverse order of registration.
 */
#include "engine/core/Statics.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& List() {
    static std::vector<std::function<void()>> l;
    return l;
}
}  // namespace

void Statics::OnReset(std::function<void()> reset) { List().push_back(std::move(reset)); }

void Statics::ResetAll() {
    // Moved out first, so a reset that registers again adds to the emptied list, not to the one
    // being walked.
    auto list = std::move(List());
    List().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

}  // namespace engine
