#pragma once
// What the three order dialogs share: child lookups, the fade, and the close
// that returns the camera from the customer.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundManager.h"
#include "game/core/Callback.h"
#include "game/ui/BaseLayer.h"

namespace game {

struct BaseOrderInfo;

template <class T>
engine::Ref<T> OrderPart(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

// A press of `button` plays "Button" and runs the dialog's handler.
template <class D>
void BindOrderButton(D* dlg, engine::Button* button, void (D::*handler)()) {
    if (!button) return;
    button->onClick().AddListener(dlg, [dlg, handler] {
        SoundManager::Instance()->Play("Button");
        (dlg->*handler)();
    });
}

// Every image and text under the dialog, hidden ones too, fades to `alpha`
// over `time`, but the dialog's own image and the images named "WhiteBg" or
// "Scroll View"; `callback` runs `time` seconds later.
void FadeOrderLayer(BaseLayer* dlg, float alpha, float time, Action callback);

// Hides the dialog; the camera comes back from the customer with the main
// screen, the bubbles are shown again, then `callBack` runs.
void CloseOrderLayer(BaseLayer* dlg, const BaseOrderInfo* order, Action callBack = nullptr);

}  // namespace game
