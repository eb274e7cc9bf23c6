#pragma once
// The wingman weapon and shield dialogs, so far the panel they hold (child
// "GridSpecial") and their close.

#include "engine/core/Object.h"
#include "game/station/ui/BuildGrid.h"
#include "game/ui/BaseLayer.h"

namespace game {

class WeaponDlg : public BaseLayer, public BuildGridHost {
public:
    engine::Ref<BuildGrid> grid;

    void InitProperty() override;
    void OnCloseBtn() override;
};

class ShieldDlg : public BaseLayer, public BuildGridHost {
public:
    engine::Ref<BuildGrid> grid;

    void InitProperty() override;
    void OnCloseBtn() override;
};

}  // namespace game
