#pragma once
// The pirate assault, so far only its flag: nothing starts an assault yet.

namespace game {

class EnemyManager {
public:
    // True only while a pirate assault runs.
    static inline bool isInAssaultEvent = false;
};

}  // namespace game
