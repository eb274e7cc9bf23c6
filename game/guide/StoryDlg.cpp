/*
 * Picks a story by the saved index, shows its child object and forwards taps to it. The first
 * OnShow builds the story list through Init; each show then calls PlayStory, which advances the
 * saved index once a story has started. When the saved index has run past the list, the dialog
 * gives way to the main screen.
 */
#include "game/guide/StoryDlg.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/CoroutineManager.h"
#include "game/core/MonoUtility.h"
#include "game/guide/Story0.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIData.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(StoryDlg);

void StoryDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    if (!isInit) {
        Init();
        isInit = true;
    }
    // Read before PlayStory, which raises the saved index. With one story, the first show reads 0
    // and saves 1; the next reads 1, finds nothing playable and goes on to the main screen.
    const int32_t idx = UIData::Instance()->storyIdx;
    PlayStory(idx);
    if (IsPlayable(idx) || idx <= 0) return;
    // Every story was played: an empty dialog would leave the player on a
    // blank screen, so it hides itself (once its show is over) and the main
    // screen comes back.
    MonoUtility::WaitFrame(CoroutineManager::Instance(), [] {
        UIManager* ui = UIManager::Instance();
        ui->HideLayer<StoryDlg>();
        ui->ShowLayer<MainLayer>();
    });
}

void StoryDlg::Init() {
    storyList.clear();
    engine::Transform* child = transform()->Find("Story0");
    if (!child) {
        engine::Log::Error("StoryDlg: no child Story0");
    } else {
        Story0* story = child->gameObject()->GetComponent<Story0>();
        // The component is added when the template's child lacks it, so the list gets an entry
        // whenever the child exists.
        if (!story) story = child->gameObject()->AddComponent<Story0>();
        storyList.push_back(story);
    }
    for (IStory* story : storyList) story->Init();
}

void StoryDlg::PlayStory(int32_t storyIdx) {
    engine::Log::Info("PlayStory:" + std::to_string(storyIdx));
    curStoryIdx = storyIdx;
    const int32_t count = transform()->childCount();
    // Child order must match storyList order, since one index selects both; an index out of range
    // hides every child.
    for (int32_t i = 0; i < count; ++i) transform()->GetChild(i)->gameObject()->SetActive(i == storyIdx);
    if (!IsPlayable(storyIdx)) {
        engine::Log::Error("要播放的剧情序号超出范围");
        return;
    }
    storyList[static_cast<size_t>(storyIdx)]->PlayStory();
    // Counted at the start, not the end, so a story that is skipped is not played again either.
    UIData::Instance()->storyIdx += 1;
}

void StoryDlg::OnHide() {
    BaseLayer::OnHide();
    gameObject()->SetActive(false);
}

void StoryDlg::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    // PlayStory stores the index even when it is out of range, hence the check before using it
    // here.
    if (IsPlayable(curStoryIdx)) storyList[static_cast<size_t>(curStoryIdx)]->OnPlayerClickScreen();
}

}  // namespace game
