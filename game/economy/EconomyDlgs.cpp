#include "game/economy/EconomyDlgs.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(WarehouseDig);
ENGINE_REGISTER_CLASS(MakeLayer);
ENGINE_REGISTER_CLASS(MakeBarLayer);
ENGINE_REGISTER_CLASS(GetPaperLayer);
ENGINE_REGISTER_CLASS(PaperDetailsDig);
ENGINE_REGISTER_CLASS(GoodsDetailsDig);
ENGINE_REGISTER_CLASS(RecoveryDig);

}  // namespace game
