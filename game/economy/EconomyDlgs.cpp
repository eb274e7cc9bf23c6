/*
 * Registers OfflineOrderLayer with the class registry; its behaviour is inherited from
 * ClosableDlg.
 */
#include "game/economy/EconomyDlgs.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(OfflineOrderLayer);

}  // namespace game
