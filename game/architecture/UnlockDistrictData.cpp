#include "game/architecture/UnlockDistrictData.h"

#include "game/core/AutoSave.h"

namespace game {
AUTOSAVE_RECORD(UnlockDistrictData);
}  // namespace game
