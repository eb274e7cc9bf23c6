#pragma once
// The daily-task dialog: one item per task of the day with its progress,
// rewards and a claim or go button, and the activity boxes over the activity
// bar. A view over DayTaskControl, which holds all the state.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/tasks/DayTaskControl.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Raised by the claims to redraw the boxes and the bar.
struct DayTaskEvent {
    static constexpr const char* RefrishiBox_Key = "RefrishiBox_key";
};

// The reward pop-up of an activity box: slots "Slot0", "Slot1", ... each an
// image with a text as its first child.
class InfoItem : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> InfoItems;

    void Awake() override;
    void RefrishiUi(const ActiveSchedule& mItem);
};

// One task of the day, from "Prefabs/QmtTemp/DayTask/DayTaskItem".
class DayTaskItem : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/QmtTemp/DayTask/DayTaskItem";

    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Button> noGetBtn, canGetBtn, gotBtn;
    engine::Ref<engine::Text> nameText, describeText;
    // Children of "Awards"; each an image with a text as its first child.
    std::vector<engine::Ref<engine::Transform>> awardGift;
    engine::Ref<engine::Transform> mask, redPoint;
    int32_t taskId = 0;

    DailTaskSchedule* dailTaskSchedule() const { return DayTaskControl::Instance()->mDailTaskSchedule(taskId); }

    void Awake() override;
    void Init();
    void RefrishiUI();
    // First sibling when true (claimable), last when false (claimed).
    void IsFirstOrLast(bool isFirst);
    void CanGetBtnClick();
    void GoBtnClick();
};

// One activity box: the button itself, "Light", "NumText", "Mask",
// "InfoItem", and an animator with the states "Init" and "Box".
class GiftBoxItem : public engine::Behaviour {
public:
    engine::Ref<engine::Button> giftBoxBtn;
    engine::Ref<engine::Transform> light, mask;
    engine::Ref<engine::Text> numText;
    engine::Ref<engine::Animator> ani;
    engine::Ref<InfoItem> infoItem;
    int32_t id = 0;
    // The pop-up animation runs.
    bool isShow = false;
    // Where the template places the box in the row.
    glm::vec2 restPosition{0};

    ActiveSchedule* mTaskSchedule() const { return DayTaskControl::Instance()->mActiveSchedule(id); }

    void Awake() override;
    void Init();
    void RefrishiUi();
    void GiftBoxBtnClick();
    void DoAni();
};

// The red point of the main screen's daily-task button.
class DayTaskBtn : public engine::Behaviour {
public:
    static constexpr const char* ShowRedPoint_Event = DayTaskControl::ShowRedPoint_Event;
    // The child "RedPoint".
    engine::Ref<engine::Transform> redPoint;

    void Awake() override;
    void OnDestroy() override;
    void ShowRedPoint(bool isShow);
};

// Parts: "Bg/Scroll View/Viewport/Content" (the items), "Bg/FillBg/Fill" (the activity bar),
// the boxes "Bg/Boxes/Box0".. in order, "CloseBt".
class DayTaskDlg : public BaseLayer {
public:
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Image> fillPro;
    std::vector<engine::Ref<GiftBoxItem>> mGitBoxItem;
    std::vector<engine::Ref<DayTaskItem>> mItemList;
    engine::Ref<engine::Button> closeBt;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnDestroy() override;
    void LoadDailyTask();
    void LoadBoxGiftTask();
    void RefrishiBoxGiftTask();
    void OnCloseBtClick();
};

}  // namespace game
