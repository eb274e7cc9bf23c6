#include "game/guide/GuideDlg.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(GuideDlg);

void GuideDlg::InitProperty() {
    BaseLayer::InitProperty();
    if (engine::Transform* t = transform()->Find("GuideAni")) guideAni = engine::Ref<engine::GameObject>(t->gameObject());
}

void GuideDlg::ShowFinger(engine::Transform* trans, const glm::vec3& offset, bool /*isBindTrans*/) {
    isFinger = true;
    targetTrans = engine::Ref<engine::Transform>(trans);
    gameObject()->SetActive(true);
    engine::GameObject* finger = guideAni.get();
    if (!finger || !trans) return;
    finger->SetActive(true);
    if (dynamic_cast<engine::RectTransform*>(trans)) {
        finger->transform()->SetPosition(trans->position() + offset);
    } else {
        const glm::vec3 ui = UIManager::Instance()->WorldPosToUIPos(trans->position() + offset);
        finger->transform()->SetLocalPosition(ui);
    }
}

void GuideDlg::HideFinger() {
    isFinger = false;
    targetTrans = nullptr;
    engine::GameObject* finger = guideAni.get();
    if (!finger) return;
    if (auto* group = finger->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
    finger->SetActive(false);
}

void GuideDlg::ClearAll() {
    isFinger = false;
    targetTrans = nullptr;
    if (engine::GameObject* finger = guideAni.get()) finger->SetActive(false);
}

}  // namespace game
