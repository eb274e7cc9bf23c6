#pragma once
// The opening story: a dialog whose children are the stories, child i
// playing story i. Which story plays comes from the saved UIData.storyIdx;
// nothing in the game shows it, but the buildings and the tutorial wait
// while it is up.

#include <cstdint>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "game/ui/BaseLayer.h"

namespace game {

class IStory {
public:
    virtual ~IStory() = default;
    virtual void Init() = 0;
    virtual void PlayStory() = 0;
    virtual void OnPlayerClickScreen() = 0;
};

class StoryDlg : public BaseLayer, public engine::IPointerClickHandler {
public:
    bool isInit = false;
    // Owned by their objects (components on the dialog's children).
    std::vector<IStory*> storyList;
    int32_t curStoryIdx = 0;

    void OnShow(const std::any& obj) override;
    void OnHide() override;
    void Init();
    void PlayStory(int32_t storyIdx);
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    bool IsPlayable(int32_t idx) const { return idx >= 0 && idx < static_cast<int32_t>(storyList.size()); }
};

}  // namespace game
