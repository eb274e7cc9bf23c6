#include "game/exhibition/ExhibitionDlgs.h"

#include "engine/core/ClassRegistry.h"
#include "game/operations/FirstGiftControl.h"

namespace game {

ENGINE_REGISTER_CLASS(MaterialConverterDlg);
ENGINE_REGISTER_CLASS(ExhibitionOffLineDig);

void ExhibitionOffLineDig::OnCloseBtClick() {
    ClosableDlg::OnCloseBtClick();
    FirstGiftControl::Instance()->PassivityShow();
}

}  // namespace game
