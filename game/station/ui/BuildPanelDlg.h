#pragma once
// The dialog that shows one building's build panel when the building, its
// level-up header or its civilisation-panel entry is pressed.

#include <memory>

#include "engine/core/Object.h"
#include "game/config/BuildingRows.h"
#include "game/station/ui/BuildGrid.h"
#include "game/ui/BaseLayer.h"

namespace game {

class BuildPanelDlg : public BaseLayer, public BuildGridHost {
public:
    engine::Ref<BuildGrid> grid;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnCloseBtn() override;
    // The panel's own close leaves nothing to show: the dialog goes too.
    void Update() override;

    // Binds the panel to the row's building and shows it.
    void Open(const std::shared_ptr<BuildingConfigData>& row);
};

// The hearer of "showBuildPanel": opens (or rebinds) the panel dialog.
void ShowBuildPanel(std::shared_ptr<BuildingConfigData> row);

}  // namespace game
