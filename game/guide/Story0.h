#pragma once
// The only story: three animated pages that move on when a page's animation
// ends (plus 1 s) or at once on a tap, and a skip button; its end shows the
// main screen.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/guide/StoryDlg.h"

namespace engine {
class Animator;
}

namespace game {

class Story0 : public engine::Behaviour, public IStory {
public:
    static constexpr int32_t kPageCount = 3;

    engine::Ref<engine::Animator> animator;
    int32_t curAniIdx = -1;
    bool isStartJumpState = false;
    std::array<std::string, kPageCount> stateNameArr{"Story0_1", "Story0_2", "Story0_3"};

    void Init() override;
    void PlayStory() override;
    void OnPlayerClickScreen() override;
    void NextState();
    void OnSkipBtClick();
    void Update() override;

private:
    engine::Routine JumpState(float delaySeconds);
};

}  // namespace game
