/*
 * Enters the offer dialogs, whose classes arrive through its own header, in the engine's class
 * registry; it holds no other logic.
 */
#include "game/operations/OperationsDlgs.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(SevenSignDlg);
ENGINE_REGISTER_CLASS(ShopDlg);
ENGINE_REGISTER_CLASS(GiftDlg);
ENGINE_REGISTER_CLASS(YappDlg);
ENGINE_REGISTER_CLASS(BuyPropDig);
ENGINE_REGISTER_CLASS(LimitTimeDig);
ENGINE_REGISTER_CLASS(FreeDiamondDlg);

}  // namespace game
