#pragma once
// The scene-tap manager; start-up calls its Init as a hook, which has
// nothing to do.

#include "game/core/MonoSingleton.h"

namespace game {

class ModelClickMgr : public MonoSingleton<ModelClickMgr> {
public:
    void Init() {}
};

}  // namespace game
