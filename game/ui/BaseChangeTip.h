#pragma once
// The side tips that stack in the main screen's lower-left group: they slide
// in when refreshed and vanish when tapped.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BaseChangeTip : public engine::Behaviour {
public:
    // The child "Text".
    engine::Ref<engine::Text> decText;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> parent;

    void Awake() override;
    // From the main screen's set-up: hidden, a press runs OnClick.
    void Init();
    // Moves this tip to the top of the stack and re-stacks the others 100 apart.
    void TipSort();
    // Plays "tip_stand" 0.3 s later.
    engine::Routine PlayStand();
    // Hides the tip and moves it to the end of the stack.
    virtual void OnClick();
    void Hide();

protected:
    // To the top of the stack, shown, sliding in, then standing.
    void SlideIn();
    void Restack();
    void Play(const char* state);

private:
    void BindParts();
    static engine::Routine PlayStandOn(engine::Ref<BaseChangeTip> tip);
};

}  // namespace game
