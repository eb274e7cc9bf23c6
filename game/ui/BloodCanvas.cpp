/*
 * Keeps a health bar over a scene object. Init sets the target and hides the bar, UpdateBlood
 * fills and shows it and sets its time, and Update counts that time down and moves the bar to the
 * target's place on the UI. Two levels are switched: the fill's parent, found by BarOf, and this
 * component's whole object when time runs out.
 */
#include "game/ui/BloodCanvas.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(BloodCanvas);

namespace {
// Null for a missing fill or one without a parent; callers then skip the switch.
engine::GameObject* BarOf(engine::Image* fill) {
    engine::Transform* parent = fill ? fill->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}
}  // namespace

void BloodCanvas::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("bloodFillImg", bloodFillImg);
    v("bloodFillImgWhite", bloodFillImgWhite);
    v("recodeShowTime", recodeShowTime);
    v("offectY", offectY);
    v("offextX", offextX);
    v("self", self);
}

void BloodCanvas::Init(engine::Transform* tempAttackObj) {
    engine::Transform* parent = transform()->parent();
    selfParent = engine::Ref<engine::RectTransform>(parent ? dynamic_cast<engine::RectTransform*>(parent) : nullptr);
    // A rect already set, for instance from saved fields, is kept.
    if (!self) self = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    attackObj = engine::Ref<engine::Transform>(tempAttackObj);
    HideBlood();
    SetGreenBlood();
}

void BloodCanvas::HideBlood() {
    if (engine::GameObject* bar = BarOf(bloodFillImg.get())) bar->SetActive(false);
}

void BloodCanvas::SetGreenBlood() {
    // The colour is opaque red.
    if (engine::Image* fill = bloodFillImg.get()) fill->SetColor({1, 0, 0, 1});
}

void BloodCanvas::UpdateBlood(float curBlood, float totalBlood, float tempTime) {
    recodeShowTime = tempTime;
    gameObject()->SetActive(true);
    if (engine::GameObject* bar = BarOf(bloodFillImg.get())) bar->SetActive(true);
    // 30 of 120 gives 0.25, 150 of 120 is held at 1, and a total of 0 gives 0 instead of a
    // division by zero.
    const float ratio = std::clamp(totalBlood != 0 ? curBlood / totalBlood : 0.0f, 0.0f, 1.0f);
    if (engine::Image* fill = bloodFillImg.get()) fill->SetFillAmount(ratio);
    if (engine::Image* white = bloodFillImgWhite.get()) engine::DOFillAmount(white, ratio, 0.5f);
    // An empty bar is hidden at once, and the white band's tween just started is stopped.
    if (ratio <= 0) {
        HideBlood();
        if (engine::Image* white = bloodFillImgWhite.get()) engine::DOKill(white);
    }
}

void BloodCanvas::Update() {
    // A time of -1 is switched off here and on again below, so the order of the two tests matters.
    // A running countdown hides the object in the update after it reaches 0 or less.
    if (recodeShowTime <= 0) gameObject()->SetActive(false);
    else recodeShowTime -= engine::Time::deltaTime();
    // -1 keeps the bar up.
    if (recodeShowTime == -1) gameObject()->SetActive(true);
    engine::RectTransform* rect = self.get();
    engine::Camera* uiCamera = UIManager::HasInstance() ? UIManager::Instance()->uiCamera.get() : nullptr;
    // Without a live target, a parent rect, a UI camera and an own rect, the bar stays where it
    // is.
    if (attackObj && selfParent && uiCamera && rect) {
        glm::vec2 p = UITool::WorldPosToUIPos(attackObj->position(), selfParent.get(), uiCamera);
        rect->SetAnchoredPosition(p + glm::vec2(offextX, offectY));
    }
}

}  // namespace game
