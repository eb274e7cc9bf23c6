#pragma once
// The last step of a battle encounter: won or lost, with its reward text and
// picture; a win adds a flourish. Its button ends the encounter.

#include "engine/core/Routine.h"
#include "game/exploration/BaseEncounterContent.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class SpriteSwap;

class ResultEncounterContent : public BaseEncounterContent {
public:
    bool isSuccess = true;
    engine::Ref<engine::Text> tipText;
    engine::Ref<SpriteSwap> backSpriteSwap;
    engine::Ref<engine::Transform> colorBarEffect;

    void Awake() override;
    // The outcome; none counts as won.
    void Show(const std::any& info) override;
    engine::Routine WaitShow();
    void OnClick();
};

}  // namespace game
