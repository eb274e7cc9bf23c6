#pragma once
// Class-wide state (singletons, registries of the game) registers a reset
// here, so that a restart of the game inside one process starts as a new
// process would: nothing kept in memory.

#include <functional>

namespace engine {

class Statics {
public:
    static void OnReset(std::function<void()> reset);
    // Runs every registered reset, newest first, then forgets them.
    static void ResetAll();
};

}  // namespace engine
