/*
 * Places a UI image over a world-space target. ResetAttackObj stores the target, switches the
 * object on and starts the opening tweens; from then on Update converts the target's world
 * position into the parent rect's space each frame. When the target is gone or inactive, the
 * object switches itself off, which also ends its updates until the next ResetAttackObj.
 */
#include "game/exploration/LockAttackObj.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(LockAttackObj);

namespace {

engine::Animator* AnimatorOf(engine::Image* img) {
    return img ? img->gameObject()->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

void LockAttackObj::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("lockImg", lockImg);
}

void LockAttackObj::Awake() {
    engine::Transform* parent = transform()->parent();
    selfParent = parent ? dynamic_cast<engine::RectTransform*>(parent) : nullptr;
    self = dynamic_cast<engine::RectTransform*>(transform());
}

void LockAttackObj::ResetAttackObj(engine::Transform* target, float) {
    gameObject()->SetActive(true);
    // self is still empty if Awake has not run, so the rects that Update needs are fetched here.
    if (!self) Awake();
    attackObj = target;
    LockAni();
}

void LockAttackObj::LockAni() {
    engine::Image* img = lockImg.get();
    if (!img) return;
    engine::Animator* anim = AnimatorOf(img);
    // The animator is held still while the tweens open the image; the fade's completion sets it
    // going again with "Lock".
    if (anim) anim->SetSpeed(0);
    // Running tweens go before the start values are set: on a change of target within OpenTime,
    // the old pair would otherwise keep driving the same scale and alpha.
    StopTweens();
    img->transform()->SetLocalScale(glm::vec3(3));
    engine::Color c = img->color();
    c.a = 0;
    img->SetColor(c);
    engine::DOScale(img->transform(), 1.0f, OpenTime).SetOwner(this);
    // The callback runs half a second later, so it keeps a Ref and tests it then instead of
    // holding the raw pointer.
    engine::Ref<engine::Animator> held(anim);
    engine::DOFade(img, 1.0f, OpenTime).SetOwner(this).OnComplete([held] {
        if (engine::Animator* a = held.get()) {
            a->SetSpeed(1);
            a->Play("Lock");
        }
    });
}

void LockAttackObj::StopTweens() {
    if (engine::Image* img = lockImg.get()) {
        engine::DOKill(img);
        engine::DOKill(img->transform());
    }
}

void LockAttackObj::RemoveAttackObj() {
    attackObj = nullptr;
    StopTweens();
    gameObject()->SetActive(false);
}

void LockAttackObj::Update() {
    engine::Transform* target = attackObj.get();
    if (!target) {
        StopTweens();
        gameObject()->SetActive(false);
        return;
    }
    if (!target->gameObject()->activeInHierarchy()) {
        RemoveAttackObj();
        return;
    }
    engine::RectTransform* rect = self.get();
    engine::Camera* uiCamera = UIManager::HasInstance() ? UIManager::Instance()->uiCamera.get() : nullptr;
    // Without a rect, a parent rect or a UI camera the image stays where it last was.
    if (rect && selfParent && uiCamera)
        rect->SetAnchoredPosition(UITool::WorldPosToUIPos(target->position(), selfParent.get(), uiCamera));
}

}  // namespace game
