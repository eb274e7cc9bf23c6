/*
 * Draws the tutorial overlay and decides which presses get through it. InitProperty finds the
 * parts by path, hides them, installs the press filter and starts the first due step a moment
 * later. Steps then combine the parts: SetMaskBg puts the hole over a target kept in tmpTrans,
 * SetCenterClick opens the hole, and MayTakePress then holds presses to that target and the
 * overlay. ClearAll is the common reset, so calls that clear have to come before calls that show.
 * Talks run as a coroutine that reads the finger's place after a delay.
 */
#include "game/guide/GuideDlg.h"

#include <algorithm>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/MonoUtility.h"
#include "game/core/SoundManager.h"
#include "game/core/SplashLayer.h"
#include "game/guide/BaseGuideStep.h"
#include "game/guide/StoryDlg.h"
#include "game/ui/CameraManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(GuideFinger);
ENGINE_REGISTER_CLASS(GuideDlg);

namespace {

constexpr const char* kFingerTap = "jiaoxue";

void SetShown(const engine::Ref<engine::Transform>& t, bool shown) {
    if (engine::Transform* p = t.get()) p->gameObject()->SetActive(shown);
}

engine::Ref<engine::Transform> Part(engine::Transform* root, const char* path) {
    return engine::Ref<engine::Transform>(root->Find(path));
}

engine::Camera* UiCamera() { return UIManager::HasInstance() ? UIManager::Instance()->uiCamera.get() : nullptr; }

// The walk starts at `t` itself, so an object bearing the name counts as under it; null gives
// false.
bool UnderNamed(const engine::Transform* t, const char* name) {
    for (; t; t = t->parent())
        if (t->gameObject()->name() == name) return true;
    return false;
}

// `world` (a UI object's world place) or a scene place projected, in `space`'s local coordinates.
glm::vec3 PlaceIn(engine::Transform* space, engine::Transform* target, engine::Camera* uiCamera) {
    // A UI target only needs a change of space, while a scene object has to be projected through
    // the cameras first.
    if (GuideFinger::IsUIObj(target)) return space->InverseTransformPoint(target->position());
    const glm::vec2 p =
        UITool::WorldPosToUIPos(target->position(), dynamic_cast<engine::RectTransform*>(space), uiCamera);
    return {p.x, p.y, 0.0f};
}

// Where the finger goes for `target`: a control's lower-right corner as the
// screen shows it, so that the finger, hanging down and right from there,
// leaves its label bare.
glm::vec3 FingerPlaceIn(engine::Transform* space, engine::Transform* target, engine::Camera* uiCamera) {
    auto* rect = dynamic_cast<engine::RectTransform*>(target);
    auto* into = dynamic_cast<engine::RectTransform*>(space);
    // A scene object has no rectangle and so no corner; its own position serves instead. The same
    // fallback is used below when the screen point cannot be converted.
    if (!rect || !into) return PlaceIn(space, target, uiCamera);
    const engine::Rect shown = rect->GetScreenRect();
    glm::vec2 local(0.0f);
    // Screen y grows upward, so xMax with yMin is the lower-right corner: a control from (100,
    // 200) to (300, 260) gives (300, 200).
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            into, {shown.xMax(), shown.yMin()}, UITool::CanvasCamera(into, uiCamera), local))
        return PlaceIn(space, target, uiCamera);
    return {local.x, local.y, 0.0f};
}

}  // namespace

// ---- finger ----

bool GuideFinger::IsUIObj(const engine::Transform* trans) { return trans && UnderNamed(trans, "UIManager"); }

void GuideFinger::Awake() {
    uiCamera = engine::Ref<engine::Camera>(UiCamera());
    canvasGroup = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
}

void GuideFinger::BindTrans(engine::Transform* trans, const glm::vec3& offset) {
    targetTrans = engine::Ref<engine::Transform>(trans);
    targetOffset = offset;
    // Worked out once per binding; LateUpdate reads it each frame to decide whether the finger may
    // be hidden.
    isUIObj = IsUIObj(trans);
}

void GuideFinger::UnBind() {
    targetTrans = nullptr;
    // The alpha may be 0 from a frame in which other UI covered the finger. Without the reset, a
    // finger that is next placed once would stay invisible, since LateUpdate returns early with no
    // target.
    if (engine::CanvasGroup* g = canvasGroup.get()) g->SetAlpha(1.0f);
}

bool GuideFinger::IsOverOtherUI() const {
    if (!engine::EventSystem::current()) return false;
    const glm::vec3 world = transform()->position();
    engine::Camera* camera = uiCamera.get();
    // Without a camera the world position itself serves as the screen point.
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : world;
    for (const auto& hit : engine::EventSystem::RaycastUi({screen.x, screen.y})) {
        engine::GameObject* go = hit.gameObject.get();
        // The finger's own object may lie under the point too; counting it would make the finger
        // hide itself.
        if (!go || go == gameObject()) continue;
        if (UnderNamed(go->transform(), "MainLayer") || UnderNamed(go->transform(), "HeaderDlg")) continue;
        return true;
    }
    return false;
}

void GuideFinger::LateUpdate() {
    engine::Transform* target = targetTrans.get();
    if (!target) return;
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    // Worked out anew each frame in the space of the finger's parent, so the finger follows a
    // target that moves or is scrolled. The z is dropped to keep it in the parent's plane.
    glm::vec3 p = FingerPlaceIn(parent, target, uiCamera.get()) + targetOffset;
    p.z = 0;
    transform()->SetLocalPosition(p);
    // Hidden by alpha and not by SetActive, because an inactive finger would get no further
    // LateUpdate and could not come back by itself. A finger on a UI target always stays visible;
    // one on a scene target gives way to UI above it.
    if (engine::CanvasGroup* g = canvasGroup.get()) g->SetAlpha(isUIObj || !IsOverOtherUI() ? 1.0f : 0.0f);
}

// ---- dialog ----

void GuideDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    maskBg = Part(root, "MaskBg");
    bubbleTip = Part(root, "BubbleTip");
    if (engine::Transform* t = root->Find("GuideAni")) guideAni = engine::Ref<engine::GameObject>(t->gameObject());
    leftTalkImg = Part(root, "LeftTalkImg");
    rightTalkImg = Part(root, "RightTalkImg");
    buildPanel = Part(root, "BuildPanel");
    bgBtn = Part(root, "Bg");
    talkTip = Part(root, "TalkTip");
    continueTip = Part(root, "Bg/ContinueTip");
    talkBg = Part(root, "TalkBg");
    // Comes after the lookups, as it hides the parts through the references they fill.
    ClearAll();
    engine::Ref<GuideDlg> self(this);
    // The event system holds this filter apart from the dialog, so OnDestroy takes it out again.
    // Should the dialog be gone while the filter is still set, each press is let through.
    engine::EventSystem::SetPressFilter([self](engine::GameObject* hit) { return !self || self->MayTakePress(hit); });
    // The timer belongs to the coroutine manager, so it can fire after this dialog is gone; hence
    // the test of `self`.
    MonoUtility::Invoke(CoroutineManager::Instance(), [self] {
        if (self) self->StartSteps();
    }, 0.1f);
}

void GuideDlg::OnDestroy() {
    engine::EventSystem::ClearPressFilter();
    BaseLayer::OnDestroy();
}

void GuideDlg::StartSteps() {
    BaseGuideStep* first = nullptr;
    for (BaseGuideStep* step : GetComponentsInChildren<BaseGuideStep>(true)) {
        // Each step is initialised, even after a due one was found. Only the first due step is
        // started, and CheckTrigger is not called on the steps after it.
        step->InitData();
        if (!first && step->CheckTrigger()) first = step;
    }
    if (first) AutoGuideStep(first);
}

void GuideDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    transform()->SetAsFirstSibling();
    // ClearAll and HideFinger leave this ban in place, so a step that gives the player free play
    // has to lift it itself.
    if (CameraManager::HasInstance()) CameraManager::Instance()->isBanCamera = true;
}

void GuideDlg::Open() {
    // OnShow, and with it the camera ban, runs only if the overlay was inactive. On an overlay
    // already up this changes nothing.
    if (!gameObject()->activeSelf()) OnShow(std::any{});
}

void GuideDlg::AutoGuideStep(BaseGuideStep* step) {
    engine::Ref<BaseGuideStep> guide(step);
    // The first function is the condition to wait for, the second runs once it holds. A step
    // destroyed meanwhile ends the wait at once, and the second function then starts nothing.
    MonoUtility::WaitUtil(this, [guide] {
        if (!guide) return true;
        UIManager* ui = UIManager::Instance();
        return !ui->IsShowLayer<StoryDlg>() && !ui->IsShowLayer<SplashLayer>();
    }, [guide] {
        if (guide) guide->StartByItself();
    });
}

bool GuideDlg::IsUIObj(const engine::Transform* trans) { return GuideFinger::IsUIObj(trans); }

glm::vec3 GuideDlg::LocalPlaceOf(engine::Transform* trans) const {
    // Null gives the dialog's origin, so a mask without a target is placed there.
    return trans ? PlaceIn(transform(), trans, UiCamera()) : glm::vec3(0);
}

// ---- click catcher and mask ----

void GuideDlg::ClearAll() {
    if (engine::Transform* bg = bgBtn.get()) {
        // Black with an alpha of 153 / 255 = 0.6, so 40 percent of the picture behind shows
        // through. The listeners go as well, or an earlier sub-step's action would answer the next
        // time the catcher is shown.
        if (auto* image = bg->gameObject()->GetComponent<engine::Image>()) image->SetColor({0, 0, 0, 153.0f / 255.0f});
        if (auto* button = bg->gameObject()->GetComponent<engine::Button>()) button->onClick().RemoveAllListeners();
        bg->gameObject()->SetActive(false);
    }
    if (engine::GameObject* finger = guideAni.get()) {
        // Unbound before it is hidden, so that a finger shown again does not jump back to the
        // former target.
        if (GuideFinger* f = GetFinger()) f->UnBind();
        finger->SetActive(false);
    }
    // Only the finger's target is dropped. The hole's target in tmpTrans stays, but limits no
    // press once the mask is hidden, because IsHoleOpen is then false.
    targetTrans = nullptr;
    SetShown(bubbleTip, false);
    SetShown(maskBg, false);
    SetShown(leftTalkImg, false);
    SetShown(rightTalkImg, false);
    SetShown(buildPanel, false);
    EventManager::Instance()->TriggerEvent("EventPlotHideRole");
    SetShown(talkTip, false);
}

void GuideDlg::SetBanClick() {
    Open();
    ClearAll();
    // Has to follow ClearAll, which switches the catcher off and dims it. This turns it on again
    // with a clear colour, and as its listeners are gone it takes taps without an answer.
    SetBgColor(engine::Color::clear());
}

void GuideDlg::SetBgColor(const engine::Color& color) {
    if (engine::Transform* bg = bgBtn.get()) {
        if (auto* image = bg->gameObject()->GetComponent<engine::Image>()) image->SetColor(color);
        bg->gameObject()->SetActive(true);
    }
    // The tip promises that a tap continues, so a caller that wants it must call
    // SetBgBtClickMethod after this and not before.
    SetShown(continueTip, false);
}

void GuideDlg::SetBgBtClickMethod(Action method, bool isShowTex) {
    Open();
    engine::Transform* bg = bgBtn.get();
    if (!bg) return;
    bg->gameObject()->SetActive(true);
    SetShown(continueTip, isShowTex);
    if (auto* button = bg->gameObject()->GetComponent<engine::Button>()) {
        // The catcher holds one action at a time; otherwise the action of an earlier sub-step
        // would run as well.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(this, [method] {
            SoundManager::Instance()->Play("Button");
            if (method) method();
        });
    }
}

void GuideDlg::SetMaskBg(float scale, engine::Transform* trans, bool isGuide, float delayTime) {
    // Kept for ShowMaskBg, which runs after the delay, and for MayTakePress, which compares
    // presses with it.
    tmpTrans = engine::Ref<engine::Transform>(trans);
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Open bans the camera only when the overlay was inactive. A step may have lifted the ban
    // while the overlay stayed up, so it is set here as well.
    if (scene && scene->name() == "Game" && CameraManager::HasInstance()) CameraManager::Instance()->isBanCamera = true;
    Open();
    engine::Transform* mask = maskBg.get();
    if (!mask) return;
    mask->gameObject()->SetActive(true);
    // The whole mask is scaled, and the hole with it: a scale of 2 makes the hole twice as wide as
    // a scale of 1.
    mask->SetLocalScale(glm::vec3(scale));
    // A finger still shown would point at the former target during the delay. Without `isGuide` it
    // stays hidden.
    if (engine::GameObject* finger = guideAni.get()) finger->SetActive(false);
    // A target in a list just filled stands where its layout puts it only
    // after the frame's layout pass: the hole goes where it will stand.
    engine::LayoutRebuilder::RebuildDirty();
    mask->SetLocalPosition(LocalPlaceOf(trans));
    if (isGuide) {
        engine::Ref<GuideDlg> self(this);
        MonoUtility::Invoke(this, [self] {
            if (self) self->ShowMaskBg();
        }, delayTime);
    }
    // Each new hole starts closed, whatever state the former one was left in, so a caller has to
    // open it after this call.
    SetCenterClick(false);
}

void GuideDlg::ShowMaskBg() {
    engine::GameObject* finger = guideAni.get();
    engine::Transform* mask = maskBg.get();
    if (!finger || !mask) return;
    // At the hole's target where it is still there, as a pointing finger is.
    engine::Transform* target = tmpTrans.get();
    // The place is worked out now and not when the mask was set, so a target that moved during the
    // delay is still met. If the target is gone, the mask's own place serves.
    finger->transform()->SetLocalPosition(target ? FingerPlaceIn(transform(), target, UiCamera()) : mask->localPosition());
    finger->SetActive(true);
    PlayFinger();
}

void GuideDlg::SetCenterClick(bool isClick) {
    engine::Transform* center = maskBg ? maskBg->Find("center") : nullptr;
    // The flag is the reverse of `isClick`: a centre that is no raycast target lets a tap fall
    // through to the control beneath it.
    if (auto* image = center ? center->gameObject()->GetComponent<engine::Image>() : nullptr)
        image->SetRaycastTarget(!isClick);
}

bool GuideDlg::IsHoleOpen() const {
    engine::Transform* mask = maskBg.get();
    // The centre's raycast flag keeps its last value while the parts are hidden, so the flag alone
    // would report a hole that nobody sees. Both the overlay and the mask must be active up to the
    // root.
    if (!gameObject()->activeInHierarchy() || !mask || !mask->gameObject()->activeInHierarchy()) return false;
    engine::Transform* center = mask->Find("center");
    auto* image = center ? center->gameObject()->GetComponent<engine::Image>() : nullptr;
    return image && !image->raycastTarget();
}

bool GuideDlg::MayTakePress(const engine::GameObject* hit) const {
    // With the hole closed this filter limits nothing; the mask and the catcher then block taps by
    // lying over the screen.
    if (!IsHoleOpen()) return true;
    // Without a target the hole points at nothing in particular.
    engine::Transform* pointed = tmpTrans.get();
    if (!pointed) return true;
    // While a control is pointed at, a press that hits no object is refused too.
    if (!hit) return false;
    const engine::Transform* t = hit->transform();
    // A press on a label or icon inside the target counts as one on the target. The overlay's own
    // parts pass as well, so that its buttons keep working.
    return t->IsChildOf(pointed) || t->IsChildOf(transform());
}

void GuideDlg::SetMaskBgVisible(bool visible) { SetShown(maskBg, visible); }

void GuideDlg::SetHandToCenter() {
    // Meant for a finger that is not bound: LateUpdate would move a bound one back to its target.
    if (engine::GameObject* finger = guideAni.get()) finger->transform()->SetLocalPosition(glm::vec3(0));
}

// ---- bubble ----

void GuideDlg::ShowBubble(engine::Transform* trans, const std::string& desc, Action callBack) {
    ShowBubble(trans, desc, 2, std::move(callBack), nullptr);
}

void GuideDlg::ShowBubble(engine::Transform* trans, const std::string& desc, float maskScale, Action callBack,
                          engine::Camera* targetCamera) {
    Open();
    engine::Transform* bubble = bubbleTip.get();
    if (!bubble || !trans) return;
    glm::vec3 at;
    // A UI target needs no camera. For a scene target, `targetCamera` names the camera that views
    // it; with null, WorldPosToUIPos is called without one.
    if (IsUIObj(trans)) {
        at = transform()->InverseTransformPoint(trans->position());
    } else {
        auto* rect = dynamic_cast<engine::RectTransform*>(transform());
        const glm::vec2 p = targetCamera ? UITool::WorldPosToUIPos(trans->position(), rect, UiCamera(), targetCamera)
                                         : UITool::WorldPosToUIPos(trans->position(), rect, UiCamera());
        at = {p.x, p.y, 0.0f};
    }
    if (callBack) {
        if (auto* button = bubble->gameObject()->GetComponent<engine::Button>()) {
            button->onClick().RemoveAllListeners();
            // The callback may destroy the bubble, so the button is held by a reference and tested
            // again after the call.
            engine::Ref<engine::Button> self(button);
            button->onClick().AddListener(this, [callBack, self] {
                callBack();
                if (self) self->onClick().RemoveAllListeners();
            });
        }
    }
    // A target at (10, 20) in the dialog's space puts the bubble at (10, 70).
    bubble->SetLocalPosition(at + glm::vec3(0, 50, 0));
    bubble->gameObject()->SetActive(true);
    if (engine::Transform* t = bubble->Find("Text"))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(desc);
    // Starts at nothing and grows to full size in half a second; OutBack overshoots slightly
    // before it settles.
    bubble->SetLocalScale(glm::vec3(0));
    engine::DOScale(bubble, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    // The hole's target is the bubble and not `trans`, so once the hole is open the bubble is what
    // may be pressed. The hole is still closed when this returns.
    SetMaskBg(maskScale, bubble, true, 0);
}

// ---- finger ----

void GuideDlg::PlayFinger() {
    engine::GameObject* finger = guideAni.get();
    if (auto* animator = finger ? finger->GetComponent<engine::Animator>() : nullptr) animator->Play(kFingerTap);
}

void GuideDlg::ShowFinger(engine::Transform* trans, const glm::vec3& offset, bool isBindTrans) {
    engine::Log::Info(std::string("ShowFinger:") + (trans ? trans->gameObject()->name() : "null"));
    isFinger = true;
    // Has to come first: it hides and unbinds the finger and drops targetTrans, all of which are
    // set below. It also hides the mask and the talk, so a step that wants those with a finger
    // sets them up after this call.
    ClearAll();
    Open();
    targetTrans = engine::Ref<engine::Transform>(trans);
    engine::GameObject* finger = guideAni.get();
    if (!finger) return;
    finger->SetActive(true);
    PlayFinger();
    // With no target the finger still shows and taps, at the place where it last stood.
    if (!trans) return;
    if (isBindTrans) {
        if (GuideFinger* f = GetFinger()) f->BindTrans(trans, offset);
    } else {
        // Placed once; the offset is for a bound finger only.
        finger->transform()->SetLocalPosition(FingerPlaceIn(transform(), trans, UiCamera()));
    }
}

void GuideDlg::HideFinger() {
    isFinger = false;
    targetTrans = nullptr;
    engine::GameObject* finger = guideAni.get();
    if (!finger) return;
    if (GuideFinger* f = GetFinger()) f->UnBind();
    // UnBind resets the alpha only through the group that GuideFinger found in Awake; this also
    // serves a finger object without that component.
    if (auto* group = finger->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
    finger->SetActive(false);
}

GuideFinger* GuideDlg::GetFinger() const {
    engine::GameObject* finger = guideAni.get();
    return finger ? finger->GetComponent<GuideFinger>() : nullptr;
}

// ---- talks ----

void GuideDlg::SetTalkTip(int32_t talkId, float posY, float delayTime, bool isPlayAni) {
    // Returns at once. The talk's height is read from the finger after the delay, so a finger the
    // step places in the meantime is taken into account.
    StartCoroutine(WaitShowTalk(talkId, posY, delayTime, isPlayAni));
}

engine::Routine GuideDlg::WaitShowTalk(int32_t talkId, float posY, float delayTime, bool isPlayAni) {
    SetShown(talkBg, true);
    co_yield engine::WaitForSeconds(delayTime);
    engine::Transform* panel = talkTip.get();
    if (!panel) co_return;
    auto db = ConfigManager::Instance().GetDatabase<GuideTalkConfigDatabase>();
    auto row = db ? db->GetConfigData([talkId](const GuideTalkConfigData& r) { return r.id == talkId; }) : nullptr;
    engine::Log::Info("talkId " + std::to_string(talkId));
    engine::Log::Info(std::string("data == null ") + (row ? "False" : "True"));
    if (!row) {
        // Nothing to say: the step goes on without a talk.
        SetShown(talkBg, false);
        co_return;
    }
    panel->gameObject()->SetActive(true);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(panel)) {
        auto* fingerRect = guideAni ? dynamic_cast<engine::RectTransform*>(guideAni->transform()) : nullptr;
        // A finger at y 100 with a `posY` of -400 gives -300. Without a finger the height is
        // counted from 0.
        float y = (fingerRect ? fingerRect->anchoredPosition().y : 0.0f) + posY;
        // A finger low on a short screen would push the talk below its edge.
        if (engine::RectTransform* canvas = rect->parentRect()) {
            // The limits keep the talk's own rectangle inside its parent. With a parent from -400
            // to 400, an anchor at 0.5 and a talk reaching from -100 to 100 around its pivot,
            // anchorY is 0 and y may run from -300 to 300; a y of -350 becomes -300.
            const engine::Rect area = canvas->rect(), own = rect->rect();
            const float anchorY = area.yMin() + area.height * rect->anchorMin().y;
            const float lowest = area.yMin() - anchorY - own.yMin(), highest = area.yMax() - anchorY - own.yMax();
            // std::clamp needs its lower limit not to exceed the upper one, which a talk taller
            // than its parent would break. The upper limit is then raised to the lower one, and
            // the talk's bottom edge stays on the parent's.
            y = std::clamp(y, lowest, std::max(lowest, highest));
        }
        rect->SetAnchoredPosition({0.0f, y});
    }
    engine::Transform* left = panel->Find("Left");
    engine::Transform* right = panel->Find("Right");
    if (left) left->gameObject()->SetActive(row->pos == 0);
    if (right) right->gameObject()->SetActive(row->pos == 1);
    engine::Transform* side = row->pos == 0 ? left : right;
    engine::Text* text = side && side->Find("Text") ? side->Find("Text")->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (isPlayAni) {
        if (auto* animator = panel->gameObject()->GetComponent<engine::Animator>()) {
            if (row->pos == 1) animator->SetSpeed(1.0f);
            animator->Play(row->pos == 0 ? "teach_talk" : "teach_talk2");
        }
        // Emptied now, or the former talk's words would show while the panel animates; the typing
        // starts only after the wait below.
        if (text) text->SetText("");
    }
    engine::Transform* faceT = side ? side->Find("FaceImg") : nullptr;
    if (auto* face = faceT ? faceT->gameObject()->GetComponent<engine::Image>() : nullptr) {
        // Role 0 takes its portrait from the row, roles 1 and 2 have fixed ones, and another role
        // keeps the sprite already there.
        if (row->role == 0) face->SetSprite("UIImg/Guide/" + row->ani);
        else if (row->role == 1) face->SetSprite("UIImg/Guide/tu_guke");
        else if (row->role == 2) face->SetSprite("UIImg/Guide/tu_laoban");
        // Has to follow the change of sprite, since the size is taken from the sprite now set.
        face->SetNativeSize();
    }
    if (isPlayAni) co_yield engine::WaitForSeconds(1.0f);
    SetShown(talkBg, false);
    // A talk started soon after another may find the former text still being typed. That one is
    // finished first, or two tweens would write at the same time.
    if (talkTextTween.IsPlaying()) talkTextTween.Complete();
    if (!text) co_return;
    text->SetText("");
    // The time is fixed and does not grow with the text: a row of 70 letters takes the same 0.7 s
    // as one of 7.
    talkTextTween = engine::DOText(text, row->desc, 0.7f, true);
    talkTextTween.SetAutoKill(false);
}

}  // namespace game
