/*
 * Shared steps for the order dialogs: fading a dialog's images and texts together, and closing it
 * so that the camera leaves the customer.
 */
#include "game/economy/OrderLayerCommon.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/TimeManager.h"
#include "game/economy/OrderManager.h"
#include "game/ui/UIManager.h"

namespace game {

void FadeOrderLayer(BaseLayer* dlg, float alpha, float time, Action callback) {
    if (!dlg) return;
    auto* own = dlg->GetComponent<engine::Image>();
    for (auto* g : dlg->GetComponentsInChildren<engine::Graphic>(true)) {
        auto* image = dynamic_cast<engine::Image*>(g);
        if (image) {
            const std::string& name = image->gameObject()->name();
            if (image == own || name == "WhiteBg" || name == "Scroll View") continue;
        } else if (!dynamic_cast<engine::Text*>(g)) {
            // Graphics that are neither images nor texts keep their alpha.
            continue;
        }
        engine::DOFade(g, alpha, time).SetOwner(dlg);
    }
    // Timed apart from the tweens, so it still runs when nothing was there to fade; a null dialog
    // returned earlier and drops it.
    if (callback) TimeManager::Instance()->InvokeMethod(std::move(callback), time, 0, 1);
}

void CloseOrderLayer(BaseLayer* dlg, const BaseOrderInfo* order, Action callBack) {
    if (dlg) UIManager::Instance()->HideLayer(dlg);
    OrderManager::Instance()->CameraBackFromCustomer(order, true, std::move(callBack));
}

}  // namespace game
