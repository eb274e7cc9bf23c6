#include "game/station/ui/SpeedUpDlg.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(SpeedUpDlg);

void SpeedUpDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    if (const auto* p = std::any_cast<SpeedUpDlgParams>(&obj)) {
        dlgParams = *p;
        isShow = true;
    }
}

void SpeedUpDlg::OnHide() {
    BaseLayer::OnHide();
    isShow = false;
}

}  // namespace game
