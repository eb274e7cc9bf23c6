/*
 * Shows, stacks and hides a tip among its siblings. SlideIn puts the tip first, lays the stack out
 * again, activates it and plays "tip_in", with "tip_stand" following through CoroutineManager.
 * OnClick hides it and sends it to the end. Heights come from sibling order, so the tip must
 * change its place before Restack runs.
 */
#include "game/ui/BaseChangeTip.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/CoroutineManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseChangeTip);

void BaseChangeTip::Awake() { BindParts(); }

// Runs from both Awake and Init; a repeat just looks the same parts up again.
void BaseChangeTip::BindParts() {
    if (engine::Transform* t = transform()->Find("Text"))
        decText = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
    animator = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    parent = engine::Ref<engine::Transform>(transform()->parent());
}

void BaseChangeTip::Init() {
    gameObject()->SetActive(false);
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button->onClick().AddListener(this, [this] { OnClick(); });
    }
    BindParts();
}

void BaseChangeTip::Play(const char* state) {
    if (engine::Animator* a = animator.get()) a->Play(state);
}

void BaseChangeTip::Restack() {
    engine::Transform* group = parent.get();
    if (!group) return;
    for (int32_t i = 0; i + 1 < group->childCount(); ++i) {
        engine::Transform* child = group->GetChild(i);
        // Child 0 sits at -246, child 1 at -146, child 2 at -46. The loop ends before the last
        // child, which keeps its height.
        float y = -246.0f + 100.0f * static_cast<float>(i);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(child)) {
            glm::vec2 p = rect->anchoredPosition();
            rect->SetAnchoredPosition({p.x, y});
        } else {
            glm::vec3 p = child->localPosition();
            child->SetLocalPosition({p.x, y, p.z});
        }
    }
}

void BaseChangeTip::SlideIn() {
    TipSort();
    gameObject()->SetActive(true);
    Play("tip_in");
    // Under an inactive parent the tip is still not active here, and no delayed step is started.
    if (gameObject()->activeInHierarchy()) CoroutineManager::Instance()->ExecuteOnce(PlayStand());
}

void BaseChangeTip::TipSort() {
    transform()->SetAsFirstSibling();
    Restack();
}

engine::Routine BaseChangeTip::PlayStand() { return PlayStandOn(engine::Ref<BaseChangeTip>(this)); }

// Static and given a handle, so the routine does not rely on the tip outliving the wait: a tip
// destroyed meanwhile reads as null and is skipped.
engine::Routine BaseChangeTip::PlayStandOn(engine::Ref<BaseChangeTip> tip) {
    co_yield engine::WaitForSeconds(0.3f);
    if (BaseChangeTip* t = tip.get()) t->Play("tip_stand");
}

void BaseChangeTip::OnClick() {
    gameObject()->SetActive(false);
    transform()->SetAsLastSibling();
    Restack();
}

void BaseChangeTip::Hide() { Play("tip_out"); }

}  // namespace game
