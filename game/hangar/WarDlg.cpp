/*
 * Runs the overlay of a pirate assault: a timed warning, a sliding counter of enemies left, and
 * tips that open and close with animations. The node references are looked up on the first OnShow,
 * so the methods that need them call Show first and read them afterwards. The timed tips are
 * coroutines that keep their own references to the nodes and test them again after waiting, since
 * the overlay may be gone by then. The counter and the countdown tip each keep a flag, so a
 * repeated call does not start the same slide again.
 */
#include "game/hangar/WarDlg.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/CoroutineManager.h"
#include "game/core/SoundManager.h"
#include "game/ui/Extend.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(WarDlg);
ENGINE_REGISTER_CLASS(WarContent);

namespace {
// Moves only the anchored x, from wherever the node stands. OutBack runs a little past 0 and
// settles; InBack draws back a little before leaving. A null node or one without a RectTransform
// is left alone.
void Slide(engine::Transform* t, bool in) {
    auto* rect = t ? t->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    engine::DOAnchorPosX(rect, in ? 0.0f : -800.0f, 1).SetEase(in ? engine::Ease::OutBack : engine::Ease::InBack);
}
}  // namespace

// ---- the counter ----

void WarContent::Init() {
    engine::Transform* t = transform()->Find("MonsterNum/Text");
    monsterNumText = engine::Ref<engine::Text>(t ? t->gameObject()->GetComponent<engine::Text>() : nullptr);
}

// The count is updated again and again during a wave; the flag lets only a change of state start a
// tween.
void WarContent::Show() {
    if (isShow) return;
    isShow = true;
    Slide(transform(), true);
}

void WarContent::Hide() {
    if (!isShow) return;
    isShow = false;
    Slide(transform(), false);
}

// A missing text node does not stop the sliding: with 3 left the counter comes in, with 0 it goes
// out.
void WarContent::UpdateEnemyNum(int32_t num) {
    if (engine::Text* text = monsterNumText.get()) text->SetText("剩余敌人总数:" + std::to_string(num));
    if (num <= 0) Hide();
    else Show();
}

// ---- the overlay ----

WarContent* WarDlg::GetWarContent() {
    // Show is expected to reach Init through OnShow. The result is still null when the overlay has
    // no "WarContent" node, so callers must test it.
    if (!warContent) Show();
    return warContent.get();
}

void WarDlg::Show() {
    UIManager::Instance()->HideLayer<WarDlg>();
    UIManager::Instance()->ShowLayer<WarDlg>();
}

void WarDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // Show reopens the layer each time, so OnShow runs often; the lookups below are done once.
    if (isInit) return;
    isInit = true;
    Init();
}

void WarDlg::Init() {
    if (engine::Transform* t = transform()->Find("Tip_warning")) tipWarning = engine::Ref<engine::GameObject>(t->gameObject());
    if (engine::Transform* t = transform()->Find("WarContent")) {
        auto* content = t->gameObject()->GetComponent<WarContent>();
        // The component is added here when the template's node does not carry it.
        if (!content) content = t->gameObject()->AddComponent<WarContent>();
        content->Init();
        warContent = engine::Ref<WarContent>(content);
    }
    comeTip = transform()->Find("ComeTip");
    monsterIntroduce = transform()->Find("MonsterIntroduce");
    previewTip = transform()->Find("PreviewTip");
}

void WarDlg::OnHide() { BaseLayer::OnHide(); }

engine::Routine WarDlg::ShowWarningTip(float warningTime) { return WarningTip(warningTime, true); }

engine::Routine WarDlg::ShowWarningTipWithoutText(float warningTime) { return WarningTip(warningTime, false); }

// A call made while the warning is already up ends at once, so the first call's time stands and is
// not extended.
engine::Routine WarDlg::WarningTip(float warningTime, bool withText) {
    Show();
    engine::Ref<engine::GameObject> warning = tipWarning;
    if (!warning || warning->activeSelf()) co_return;
    // The text plate is set before its parent is turned on, so the last caller's choice does not
    // show.
    if (engine::Transform* plate = warning->transform()->Find("Warning_tishi_di")) plate->gameObject()->SetActive(withText);
    warning->SetActive(true);
    co_yield engine::WaitForSeconds(warningTime);
    if (engine::GameObject* w = warning.get()) w->SetActive(false);
}

engine::Routine WarDlg::ShowComeTip() {
    Show();
    engine::Ref<engine::Transform> tip = comeTip;
    if (!tip) co_return;
    if (!tip->gameObject()->activeSelf()) tip->gameObject()->SetActive(true);
    SoundManager::Instance()->Play("ShowWindow");
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(tip.get()));
    co_yield engine::WaitForSeconds(2);
    // The node may have been destroyed during the two seconds.
    if (!tip) co_return;
    CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(tip.get(), [tip] {
        if (engine::Transform* t = tip.get()) t->gameObject()->SetActive(false);
    }));
}

// Meant to be called with a falling count: the first positive second slides the tip in, 0 slides
// it out, and a negative one is ignored. The text is rewritten on each accepted call, at 0 too.
void WarDlg::ShowPreviewTip(int32_t second) {
    if (second < 0) return;
    if (second > 0 && !isPreviewTipShow) {
        isPreviewTipShow = true;
        Slide(previewTip.get(), true);
    } else if (second == 0 && isPreviewTipShow) {
        isPreviewTipShow = false;
        Slide(previewTip.get(), false);
    }
    engine::Transform* t = previewTip ? previewTip->Find("Text") : nullptr;
    auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    const std::string n = std::to_string(second);
    // Padded to two digits by hand: 7 reads 00:07, 12 reads 00:12.
    text->SetText(second < 10 ? "侦测到陨石雨00:0" + n + "后抵达!" : "侦测到陨石雨00:" + n + "后抵达!");
}

void WarDlg::ShowMonsterIntroduce() {
    Show();
    engine::Ref<engine::Transform> panel = monsterIntroduce;
    if (!panel) return;
    panel->gameObject()->SetActive(true);
    SoundManager::Instance()->Play("ShowWindow");
    CoroutineManager::Instance()->ExecuteOnce(Extend::OpenAni(panel.get()));
    engine::Transform* bt = panel->Find("ConfirmBt");
    auto* button = bt ? bt->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // The button outlives one opening; without this each opening would add another handler, and
    // one press would run them all.
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(this, [panel] {
        SoundManager::Instance()->Play("Button");
        if (!panel) return;
        CoroutineManager::Instance()->ExecuteOnce(Extend::CloseAni(panel.get(), [panel] {
            if (engine::Transform* t = panel.get()) t->gameObject()->SetActive(false);
        }));
    });
}

}  // namespace game
