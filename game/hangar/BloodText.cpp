/*
 * Animates a number on the war overlay at the point where a world position appears on screen. Init
 * finds the label and fills the shared container and camera, which Show needs to convert the
 * position, so it has to run first. Show then sets up the whole look anew and starts a tween whose
 * end returns the object to the pool.
 */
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
#include "game/hangar/WarDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(BloodText);

bool BloodText::CanShow() { return UIManager::Instance()->GetLayer<WarDlg>() != nullptr; }

void BloodText::Init() {
    text = engine::Ref<engine::Text>(GetComponentInChildren<engine::Text>(true));
    UIManager* ui = UIManager::Instance();
    // The shared references are looked up only while empty. Once the old overlay is destroyed, the
    // next Init picks up the new one.
    if (!sContainer)
        if (WarDlg* dlg = ui->GetLayer<WarDlg>())
            sContainer = engine::Ref<engine::RectTransform>(dlg->GetComponent<engine::RectTransform>());
    if (!sUICamera) {
        engine::Transform* cam = ui->transform()->Find("UICamera");
        engine::Camera* c = cam ? cam->gameObject()->GetComponent<engine::Camera>() : nullptr;
        sUICamera = engine::Ref<engine::Camera>(c ? c : ui->uiCamera.get());
    }
}

void BloodText::Show(const TextParams& param) {
    engine::Transform* t = transform();
    engine::RectTransform* box = sContainer.get();
    if (box) t->SetParent(box, false);
    t->SetLocalScale(glm::vec3(1));
    engine::Text* label = text.get();
    if (label) {
        // Negative numbers bring their own sign, so only the plus is added: 5 becomes "+5", -3
        // stays "-3" and 0 stays "0".
        label->SetText(param.num > 0 ? "+" + std::to_string(param.num) : std::to_string(param.num));
        // The fade of the previous use left the label transparent, so a reused object would be
        // invisible without this.
        label->SetColor(param.color);
        label->SetFontSize(param.size);
    }
    glm::vec2 at(0);
    if (box) at = UITool::WorldPosToUIPos(param.worldPos, box, sUICamera.get());
    t->SetLocalPosition(glm::vec3(at.x, at.y, 0));
    engine::Sequence seq = engine::Tweens::NewSequence();
    // The two scalings run one after the other and take 1.5 s, as long as the rise inserted at 0.
    // The fade starts at 0.5 s and is done at 1.25 s, before the number stops moving.
    seq.Append(engine::DOScale(t, 1.2f, 0.75f)).Append(engine::DOScale(t, 1.0f, 0.75f));
    seq.Insert(0, engine::DOLocalMoveY(t, at.y + sUpDistance, 1.5f));
    if (label) seq.Insert(0.5f, engine::DOFade(label, 0.0f, 0.75f));
    engine::Ref<engine::GameObject> self(gameObject());
    seq.SetOwner(this).OnComplete([self] {
        if (engine::GameObject* go = self.get()) PoolManager::Instance()->PushItem(PoolName, go);
    });
}

}  // namespace game
