/*
 * Looks up a dialog's build panel once during set-up and, on closing, hides that panel before the
 * dialog's own layer.
 */
#include "game/hangar/HangarDlgs.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(WeaponDlg);
ENGINE_REGISTER_CLASS(ShieldDlg);

void GridHostDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* t = transform()->Find("GridSpecial");
    BuildGrid* g = t ? t->gameObject()->GetComponent<BuildGrid>() : nullptr;
    if (g) g->Init(true);
    // A missing child or component leaves this empty, and HideGrid then does nothing.
    grid = engine::Ref<BuildGrid>(g);
}

void GridHostDlg::HideGrid() {
    if (BuildGrid* g = grid.get()) g->Hide(false, nullptr);
}

void WeaponDlg::OnCloseBtn() {
    HideGrid();
    UIManager::Instance()->HideLayer<WeaponDlg>();
}

void ShieldDlg::OnCloseBtn() {
    HideGrid();
    UIManager::Instance()->HideLayer<ShieldDlg>();
}

}  // namespace game
