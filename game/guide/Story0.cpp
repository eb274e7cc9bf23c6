/*
 * Runs a story as a sequence of animator states, one per page. PlayStory enters the first page,
 * and Update watches for its end and starts JumpState, which waits and calls NextState for the
 * following page. Past the last page NextState takes the same exit as the skip button, which hides
 * the dialog and opens the main screen.
 */
#include "game/guide/Story0.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundManager.h"
#include "game/guide/TeachStatistics.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(Story0);

namespace {
const char* const kPageTexts[Story0::kPageCount] = {"开场动画第一页", "开场动画第二页", "开场动画第三页"};
}

void Story0::Init() {
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (engine::Transform* t = transform()->Find("SkipBt"))
        if (auto* button = t->gameObject()->GetComponent<engine::Button>())
            button->onClick().AddListener(this, [this] { OnSkipBtClick(); });
}

void Story0::PlayStory() { NextState(); }

void Story0::NextState() {
    // The index starts at -1, so the first call lands on page 0; the call that makes it 3 ends the
    // story.
    ++curAniIdx;
    if (curAniIdx >= kPageCount) {
        OnSkipBtClick();
        return;
    }
    if (engine::Animator* a = animator.get()) a->Play(stateNameArr[static_cast<size_t>(curAniIdx)]);
    DoCutStatistics(kPageTexts[curAniIdx]);
}

void Story0::Update() {
    // The flag keeps a finished page from starting a new JumpState every frame during the wait,
    // which would skip pages.
    if (curAniIdx < 0 || curAniIdx >= kPageCount || isStartJumpState) return;
    engine::Animator* a = animator.get();
    if (!a || a->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f) return;
    isStartJumpState = true;
    StartCoroutine(JumpState(1.0f));
}

engine::Routine Story0::JumpState(float delaySeconds) {
    co_yield engine::WaitForSeconds(delaySeconds);
    NextState();
    isStartJumpState = false;
}

void Story0::OnPlayerClickScreen() {
    if (curAniIdx < 0 || curAniIdx >= kPageCount || isStartJumpState) return;
    // Replays the page from normalized time 1, its end, so Update sees it as finished and the
    // usual one-second wait still follows.
    if (engine::Animator* a = animator.get()) a->Play(stateNameArr[static_cast<size_t>(curAniIdx)], 0, 1.0f);
}

void Story0::OnSkipBtClick() {
    if (engine::Animator* a = animator.get()) a->SetSpeed(0);
    UIManager* ui = UIManager::Instance();
    ui->HideLayer<StoryDlg>();
    DoCutStatistics("点击跳过开场动画按钮");
    ui->ShowLayer<MainLayer>();
    SoundManager::Instance()->Play("BGM_3");
}

}  // namespace game
