#pragma once
// The wingman weapon and shield dialogs, so far the panel they hold (child
// "GridSpecial") and their close.

#include "engine/core/Object.h"
#include "game/station/ui/BuildGrid.h"
#include "game/ui/BaseLayer.h"

namespace game {

// A hangar dialog that holds one build panel.
class GridHostDlg : public BaseLayer, public BuildGridHost {
public:
    engine::Ref<BuildGrid> grid;

    void InitProperty() override;

protected:
    void HideGrid();
};

class WeaponDlg : public GridHostDlg {
public:
    void OnCloseBtn() override;
};

class ShieldDlg : public GridHostDlg {
public:
    void OnCloseBtn() override;
};

}  // namespace game
