#include "game/station/ui/BuildInfoDlg.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(BuildInfoDlg);

void BuildInfoDlg::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    if (const auto* p = std::any_cast<BuildInfoDlgParam>(&obj)) param = *p;
}

void BuildInfoDlg::OnHide() {
    BaseLayer::OnHide();
    if (param && param->callBack) param->callBack();
}

}  // namespace game
