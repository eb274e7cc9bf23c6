/*
 * Runs the photo screen and the taps that aim its camera. PhotoButton hides the main screen and
 * then opens PhotoDlg, whose OnShow puts CameraManager into the mode in which SelectCenter objects
 * accept taps as targets. Closing releases the camera and brings the main screen back once the
 * dialog is hidden. Slides run on unscaled time, because the game clock stands still meanwhile.
 */
#include "game/ui/PhotoDlg.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundManager.h"
#include "game/operations/SDKControl.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(PhotoDlg);
ENGINE_REGISTER_CLASS(SelectCenter);
ENGINE_REGISTER_CLASS(PhotoButton);

namespace {

void Statistics(const char* text) { SDKControl::Instance()->DoStatisticsEvent("user_action", text); }

// Null for an unset button or one without a RectTransform; Slide and OnShow both accept that.
engine::RectTransform* RectOf(const engine::Ref<engine::Button>& b) {
    return b ? dynamic_cast<engine::RectTransform*>(b->transform()) : nullptr;
}

// Unscaled: the photo mode holds the game clock at 0.
void Slide(engine::RectTransform* rect, const glm::vec2& to, float time, engine::Ease ease) {
    if (rect) engine::DOAnchorPos(rect, to, time).SetEase(ease).SetUpdate(true);
}

}  // namespace

void PhotoDlg::VisitFields(engine::Visitor& v) {
    BaseLayer::VisitFields(v);
    // These three come from the visited fields, not from a path lookup, so photoBt and saveBt must
    // be filled before InitProperty binds them.
    v("filterImg", filterImg);
    v("photoBt", photoBt);
    v("saveBt", saveBt);
}

void PhotoDlg::Bind(engine::Button* button, void (PhotoDlg::*handler)()) {
    if (!button) return;
    button->onClick().AddListener(this, [this, handler] { (this->*handler)(); });
}

void PhotoDlg::InitProperty() {
    if (engine::Transform* t = transform()->Find("Bg")) bg = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(t));
    auto buttonAt = [this](const char* path) -> engine::Button* {
        engine::Transform* t = transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    };
    Bind(buttonAt("Bg/FilterBt"), &PhotoDlg::OnFilterBtClick);
    Bind(photoBt.get(), &PhotoDlg::OnPhotoBtClick);
    Bind(saveBt.get(), &PhotoDlg::OnSaveBtClick);
    Bind(buttonAt("Bg/CloseBt"), &PhotoDlg::OnCloseBtClick);
}

void PhotoDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Each opening starts with the filter image off, the photo button in place and the save button
    // out of view, whatever the last visit left.
    if (engine::Image* img = filterImg.get()) img->gameObject()->SetActive(false);
    isFilter = false;
    if (auto* r = RectOf(photoBt)) r->SetAnchoredPosition(btShowPos);
    if (auto* r = RectOf(saveBt)) r->SetAnchoredPosition(btHidePos);
    CameraManager::Instance()->SetTarget(nullptr, true, true);
    Statistics("弹出拍照装置");
}

float PhotoDlg::ShowAni() {
    if (engine::RectTransform* panel = bg.get()) {
        panel->SetAnchoredPosition(hidePos);
        Slide(panel, showPos, 0.5f, engine::Ease::OutBack);
    }
    return 0.5f;
}

float PhotoDlg::HideAni() {
    engine::RectTransform* panel = bg.get();
    // With no panel to slide, the base class does the hiding and gives the duration.
    if (!panel) return BaseLayer::HideAni();
    panel->SetAnchoredPosition(showPos);
    // The object is switched off only when this tween completes. On scaled time it would not
    // advance while the clock is at 0, and the dialog would stay active.
    engine::DOAnchorPos(panel, hidePos, 0.5f).SetEase(engine::Ease::InBack).SetUpdate(true).SetOwner(this).OnComplete(
        [this] { gameObject()->SetActive(false); });
    return 0.5f;
}

void PhotoDlg::SwapButtons(bool showSave) {
    // The two buttons move at the same time in opposite directions, so one takes the other's
    // place.
    Slide(RectOf(photoBt), showSave ? btHidePos : btShowPos, 0.5f, engine::Tweens::defaultEaseType);
    Slide(RectOf(saveBt), showSave ? btShowPos : btHidePos, 0.5f, engine::Tweens::defaultEaseType);
}

void PhotoDlg::OnFilterBtClick() {
    SoundManager::Instance()->Play("Button");
    // The flag is flipped first, so the image and the camera blur get the same new state.
    isFilter = !isFilter;
    if (engine::Image* img = filterImg.get()) img->gameObject()->SetActive(isFilter);
    CameraManager::Instance()->SetBlur(isFilter);
}

void PhotoDlg::OnPhotoBtClick() {
    SwapButtons(true);
    Statistics("点击拍摄按钮拍摄");
}

void PhotoDlg::OnSaveBtClick() {
    SwapButtons(false);
    Statistics("点击保存按钮保存照片");
}

void PhotoDlg::OnCloseBtClick() {
    // The camera is released at once, before the hide starts; the main screen waits for the
    // callback.
    CameraManager::Instance()->UnSetTarget();
    SoundManager::Instance()->Play("CloseButton");
    UIManager::Instance()->HideLayer<PhotoDlg>(Action([] { UIManager::Instance()->ShowLayer<MainLayer>(); }));
    Statistics("点击关闭按钮关闭拍照界面");
}

// Remembered so that OnPointerUp can tell a tap from a drag.
void SelectCenter::OnPointerDown(engine::PointerEventData&) { lastMousePosition = engine::Input::mousePosition(); }

void SelectCenter::OnPointerUp(engine::PointerEventData&) {
    // A press that moved too far to be a tap must not change the target.
    if (!CameraManager::IsTap(lastMousePosition, engine::Input::mousePosition())) return;
    // Outside the photo mode a tap on the object does nothing here. HasInstance is asked first, so
    // Instance is not called without a camera manager.
    if (!CameraManager::HasInstance() || !CameraManager::Instance()->isPhotograph) return;
    CameraManager::Instance()->SetTarget(transform(), false, true);
}

void SelectCenter::OnPointerClick(engine::PointerEventData&) {
    engine::Log::Info("OnPointerClick:" + gameObject()->name());
}

void PhotoButton::Awake() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    // On an object without a Button the component does nothing.
    if (!button) return;
    button->onClick().AddListener(this, [] {
        SoundManager::Instance()->Play("Button");
        // The photo mode stops the clock: the main screen leaves first.
        UIManager::Instance()->HideLayer<MainLayer>(Action([] { UIManager::Instance()->ShowLayer<PhotoDlg>(); }));
    });
}

}  // namespace game
