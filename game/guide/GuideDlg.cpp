#include "game/guide/GuideDlg.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace game {

ENGINE_REGISTER_CLASS(GuideDlg);

void GuideDlg::InitProperty() {
    BaseLayer::InitProperty();
    if (engine::Transform* t = transform()->Find("GuideAni")) guideAni = engine::Ref<engine::GameObject>(t->gameObject());
}

void GuideDlg::HideFinger() {
    isFinger = false;
    engine::GameObject* finger = guideAni.get();
    if (!finger) return;
    if (auto* group = finger->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
    finger->SetActive(false);
}

}  // namespace game
