#pragma once
// A pooled effect that goes back to its pool half a second after it was
// placed: the spark of a hit, a monster's death effect.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class DelayedRecycle : public engine::Behaviour {
public:
    static constexpr float Delay = 0.5f;
    void RecycleSelf();

protected:
    // Hands the object back to the pool it came from.
    virtual void Recycle() = 0;

private:
    engine::Routine RecycleLater();
};

// On a spark template.
class RecycleSpark : public DelayedRecycle {
protected:
    void Recycle() override;
};

// On a death-effect template.
class RecycleDieEffect : public DelayedRecycle {
protected:
    void Recycle() override;
};

}  // namespace game
