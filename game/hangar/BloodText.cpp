#include "game/hangar/BloodText.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PoolManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(BloodText);

void BloodText::Init() {
    if (sContainer) return;
    UIManager* ui = UIManager::Instance();
    // The war dialog's rectangle until the war dialog exists: the scene layer root.
    engine::Transform* root = ui->rootList.empty() ? nullptr : ui->rootList.front().get();
    sContainer = engine::Ref<engine::RectTransform>(root ? root->GetComponent<engine::RectTransform>() : nullptr);
    sUiCamera = ui->uiCamera;
}

void BloodText::Show(const TextParams& param) {
    engine::Transform* t = transform();
    engine::RectTransform* box = sContainer.get();
    if (box) t->SetParent(box, false);
    t->SetLocalScale(glm::vec3(1));
    if (auto* label = GetComponentInChildren<engine::Text>(true)) {
        label->SetText(std::to_string(param.num));
        label->SetColor(param.color);
        label->SetFontSize(param.size);
    }
    if (auto* rect = GetComponent<engine::RectTransform>(); rect && box)
        rect->SetAnchoredPosition(UITool::WorldPosToUIPos(param.worldPos, box, sUiCamera.get()));
    engine::Sequence pop = engine::Tweens::NewSequence();
    pop.Append(engine::DOScale(t, 1.2f, 0.75f)).Append(engine::DOScale(t, 1.0f, 0.75f)).SetOwner(this);
    engine::DOLocalMove(t, t->localPosition() + glm::vec3(0, 100, 0), 1.5f).SetOwner(this);
    PoolManager::Instance()->PushItem(PoolName, gameObject(), 1.5f);
}

}  // namespace game
