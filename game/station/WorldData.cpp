#include "game/station/WorldData.h"

#include "game/core/AutoSave.h"

namespace game {
AUTOSAVE_RECORD(WorldData);
}  // namespace game
