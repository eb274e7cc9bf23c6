#include "game/hangar/HangarDlgs.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(WeaponDlg);
ENGINE_REGISTER_CLASS(ShieldDlg);

namespace {
engine::Ref<BuildGrid> SpecialGrid(engine::Transform* root) {
    engine::Transform* t = root->Find("GridSpecial");
    BuildGrid* g = t ? t->gameObject()->GetComponent<BuildGrid>() : nullptr;
    if (g) g->Init(true);
    return engine::Ref<BuildGrid>(g);
}
void HideGrid(const engine::Ref<BuildGrid>& grid) {
    if (BuildGrid* g = grid.get()) g->Hide(false, nullptr);
}
}  // namespace

void WeaponDlg::InitProperty() {
    BaseLayer::InitProperty();
    grid = SpecialGrid(transform());
}

void WeaponDlg::OnCloseBtn() {
    HideGrid(grid);
    UIManager::Instance()->HideLayer<WeaponDlg>();
}

void ShieldDlg::InitProperty() {
    BaseLayer::InitProperty();
    grid = SpecialGrid(transform());
}

void ShieldDlg::OnCloseBtn() {
    HideGrid(grid);
    UIManager::Instance()->HideLayer<ShieldDlg>();
}

}  // namespace game
