#pragma once
// A monster tree's composite: it runs its first child again and again while
// the monster has no attack under way (at most once a tick).

#include "engine/bt/Task.h"

namespace game {

class BaseMonster;

class MySelector : public engine::bt::Composite {
public:
    engine::bt::SharedGameObject target;
    engine::Ref<BaseMonster> monster;

    void VisitFields(engine::Visitor& v) override;
    void OnStart() override;
    bool CanExecute() override;
    int32_t CurrentChildIndex() override { return 0; }
    // The last child's result; success when none ran.
    engine::bt::TaskStatus OverrideStatus(engine::bt::TaskStatus lastChildStatus) override;
};

}  // namespace game
