/*
 * Shows one building's build grid inside a dialog layer. ShowBuildPanel hands the row to Open
 * directly when the layer is up, or else through ShowLayer, whose payload OnShow unpacks before
 * calling Open. The two objects close together: Update polls the grid each frame and hides the
 * layer once the grid's object is inactive.
 */
#include "game/station/ui/BuildPanelDlg.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BuildPanelDlg);

void BuildPanelDlg::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* t = transform()->Find("Grid");
    grid = engine::Ref<BuildGrid>(t ? t->gameObject()->GetComponent<BuildGrid>() : nullptr);
    if (BuildGrid* g = grid.get()) g->Init(true);
}

void BuildPanelDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    if (const auto* row = std::any_cast<std::shared_ptr<BuildingConfigData>>(&obj)) Open(*row);
}

void BuildPanelDlg::Open(const std::shared_ptr<BuildingConfigData>& row) {
    BuildGrid* g = grid.get();
    if (!g || !row) return;
    g->gameObject()->SetActive(true);
    g->SetData(row);
    g->UpdateGrid();
    g->Show();
    g->dlg = engine::Ref<BaseLayer>(this);
}

void BuildPanelDlg::OnCloseBtn() { UIManager::Instance()->HideLayer<BuildPanelDlg>(); }

void BuildPanelDlg::Update() {
    BuildGrid* g = grid.get();
    // The IsShowLayer test keeps a layer that is already hidden from asking for another hide on
    // every frame.
    if (g && !g->gameObject()->activeSelf() && UIManager::IsShowLayer(this)) OnCloseBtn();
}

void ShowBuildPanel(std::shared_ptr<BuildingConfigData> row) {
    if (!row) return;
    UIManager* ui = UIManager::Instance();
    // Shown already: showing again would only bring it to the front.
    if (auto* dlg = ui->GetLayer<BuildPanelDlg>(); dlg && UIManager::IsShowLayer(dlg)) {
        dlg->Open(row);
        return;
    }
    ui->ShowLayer<BuildPanelDlg>(row);
}

}  // namespace game
