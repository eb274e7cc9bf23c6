#pragma once
// The tutorial overlay: a dimming click catcher, a mask with a hole over the
// target, a pointing finger, a talk panel with a portrait and typed text. The
// steps compose these parts per sub-step; its template carries the opening
// tutorial's step components, which it sets up and starts.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/Callback.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BaseGuideStep;

// The finger: follows a bound target every frame, hidden over other UI.
class GuideFinger : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> targetTrans;
    glm::vec3 targetOffset{0};
    bool isUIObj = false;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void BindTrans(engine::Transform* trans, const glm::vec3& offset);
    void UnBind();
    engine::Transform* GetTrans() const { return targetTrans.get(); }
    // Under the UI root (an ancestor named "UIManager").
    static bool IsUIObj(const engine::Transform* trans);
    // Some UI other than the main screen and the world headers lies under the finger.
    bool IsOverOtherUI() const;

    void Awake() override;
    void LateUpdate() override;
};

class GuideDlg : public BaseLayer {
public:
    // "MaskBg": covers the screen around a hole; its child "center" lies over the hole.
    engine::Ref<engine::Transform> maskBg;
    engine::Ref<engine::Transform> bubbleTip;
    // The finger, child "GuideAni".
    engine::Ref<engine::GameObject> guideAni;
    engine::Ref<engine::Transform> leftTalkImg, rightTalkImg;
    engine::Ref<engine::Transform> buildPanel;
    // "Bg": the full-screen click catcher and dimmer.
    engine::Ref<engine::Transform> bgBtn;
    // "TalkTip", with "Left" and "Right", each a "FaceImg" and a "Text".
    engine::Ref<engine::Transform> talkTip;
    // "Bg/ContinueTip": a tap continues.
    engine::Ref<engine::Transform> continueTip;
    // "TalkBg": shown while a talk is being prepared.
    engine::Ref<engine::Transform> talkBg;
    engine::Tweener talkTextTween;
    engine::Ref<engine::Transform> tmpTrans;
    // The finger is shown by ShowFinger and not yet hidden.
    bool isFinger = false;
    // What the finger points at.
    engine::Ref<engine::Transform> targetTrans;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnDestroy() override;

    // Hides every part and dims the catcher again, without listeners.
    void ClearAll();
    // Swallows every tap and shows nothing.
    void SetBanClick();
    void SetBgColor(const engine::Color& color);
    // A tap anywhere plays "Button" and calls `method`.
    void SetBgBtClickMethod(Action method, bool isShowTex);
    // The mask's hole over `trans`; with `isGuide` the finger shows on it after `delayTime`.
    // The hole catches taps until SetCenterClick(true).
    void SetMaskBg(float scale, engine::Transform* trans, bool isGuide, float delayTime);
    void ShowMaskBg();
    void SetCenterClick(bool isClick);
    // A sub-step waits with the hole open: the overlay and its mask are shown
    // and taps pass through the hole.
    bool IsHoleOpen() const;
    // Whether a press on `hit` may be taken: while the hole is open, only by
    // the pointed control (or what lies under it) and the overlay itself,
    // whatever layer the others are on.
    bool MayTakePress(const engine::GameObject* hit) const;
    void SetMaskBgVisible(bool visible);
    void SetHandToCenter();
    // Shows the GuideTalk row `talkId` after `delayTime` s, `posY` above the finger.
    void SetTalkTip(int32_t talkId, float posY, float delayTime, bool isPlayAni);
    // The finger over `trans`: bound (following, offset added) or placed once.
    void ShowFinger(engine::Transform* trans, const glm::vec3& offset = glm::vec3(0), bool isBindTrans = false);
    void HideFinger();
    GuideFinger* GetFinger() const;
    // The bubble 50 units above `trans` with `desc`, its button calling
    // `callBack` once, and the mask's hole over it.
    void ShowBubble(engine::Transform* trans, const std::string& desc, Action callBack);
    void ShowBubble(engine::Transform* trans, const std::string& desc, float maskScale, Action callBack,
                    engine::Camera* targetCamera);
    // Starts the step once neither the story nor the splash shows.
    void AutoGuideStep(BaseGuideStep* step);
    static bool IsUIObj(const engine::Transform* trans);


private:
    void Open();
    void StartSteps();
    // The place of `trans` in the dialog's own space.
    glm::vec3 LocalPlaceOf(engine::Transform* trans) const;
    engine::Routine WaitShowTalk(int32_t talkId, float posY, float delayTime, bool isPlayAni);
    void PlayFinger();
};

}  // namespace game
