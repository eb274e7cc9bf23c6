#pragma once
// The front-desk clerk and the three animations the order dialogs and the
// counter ask of it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class Transform;
}

namespace game {

class CounterManManager : public MonoSingleton<CounterManManager> {
public:
    // The clerk's node, set by its CounterMan on its first frame.
    engine::Ref<engine::Transform> role;

    // "juqing4", then "stand" 4 s later; nothing while there is no clerk.
    void PlayHappy();
    void PlayTalk();
    void PlayStand();

private:
    void Play(const char* state);
    engine::Routine StandLater();
};

// On the clerk's model: hands its node to the manager.
class CounterMan : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace game
