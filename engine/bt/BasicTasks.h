#pragma once
// Plain actions: waiting, and sending a tree event.

#include "engine/bt/Task.h"

namespace engine::bt {

// Succeeds after waitTime seconds of game time (or a random time between
// randomWaitMin and randomWaitMax with randomWait).
class Wait : public Action {
public:
    SharedFloat waitTime{1.0f};
    SharedBool randomWait{false};
    SharedFloat randomWaitMin{1.0f};
    SharedFloat randomWaitMax{1.0f};

    void VisitFields(Visitor& v) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    double mStart = 0;
    float mDuration = 0;
};

// Sends the event to the tree on targetGameObject (its own tree when none) and succeeds.
class SendEvent : public Action {
public:
    SharedString eventName;
    SharedGameObject targetGameObject;

    void VisitFields(Visitor& v) override;
    TaskStatus OnUpdate() override;
};

}  // namespace engine::bt
