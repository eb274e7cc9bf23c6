/*
 * Shows the wanted goods' icon over a buyer and turns a tap into the purchase dialog. Init finds
 * the icon image, SetIcon stores the order record, and OnClick passes that same record on.
 */
#include "game/exhibition/ShopErBuy.h"

#include <functional>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/ui/CameraManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ShopErBuy);

void ShopErBuy::Awake() {
    engine::Transform* t = transform()->Find("btn");
    if (auto* btn = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr)
        Extension::CsButtonAddListener(btn, std::function<void()>([this] { OnClick(); }));
}

void ShopErBuy::Init(engine::Transform* pos, engine::Camera* camera) {
    BaseExhibitionHerder::Init(pos, camera);
    engine::Transform* icon = transform()->Find("imgIcon");
    imgIcon = engine::Ref<engine::Image>(icon ? icon->gameObject()->GetComponent<engine::Image>() : nullptr);
    offectPosition = {0, 8, 0};
}

// Needs Init to have run for the icon to change; the record is stored either way, since OnClick
// depends on it.
void ShopErBuy::SetIcon(const std::shared_ptr<ShopErOrderInfo>& order) {
    info = order;
    if (engine::Image* icon = imgIcon.get(); icon && info && info->cfg) icon->SetSprite(info->cfg->icon);
}

// Does nothing without goods data. The camera move is optional, so a missing camera manager or
// buyer position still lets the dialog open.
void ShopErBuy::OnClick() {
    if (!info || !info->cfg) return;
    if (CameraManager::HasInstance())
        if (engine::Transform* at = partPos.get())
            CameraManager::Instance()->CloseLook(at->position() + glm::vec3(0, 4, 0), 0, nullptr);
    UIManager::Instance()->ShowLayerByName(OrderLayerName, info);
    // Passing false holds the buyer, so its waiting time stands still during the dialog.
    ExhibitionMgr::Instance()->ShopErMove(info->cfg->id, false);
}

}  // namespace game
