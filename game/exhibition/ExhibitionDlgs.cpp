/*
 * Registers the goods dialog with the engine's class registry.
 */
#include "game/exhibition/ExhibitionDlgs.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(ExhibitionDlg);

}  // namespace game
