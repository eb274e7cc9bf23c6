/*
 * Wires a dialog's close button to a handler that hides the dialog and restores the main screen.
 */
#include "game/ui/ClosableDlg.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ClosableDlg);

void ClosableDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* close = transform()->Find("CloseBt");
    // A dialog without the child or its Button component simply gets no listener.
    engine::Button* button = close ? close->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->onClick().AddListener(this, [this] { OnCloseBtClick(); });
}

void ClosableDlg::OnCloseBtClick() {
    SoundManager::Instance()->Play("Button");
    UIManager* ui = UIManager::Instance();
    ui->HideLayer(this);
    // Only a MainLayer that already exists and is hidden is shown again.
    if (ui->GetLayer<MainLayer>() && !ui->IsShowLayer<MainLayer>()) ui->ShowLayer<MainLayer>();
}

}  // namespace game
