#include "game/hangar/HangarRecords.h"

#include "game/core/AutoSave.h"

namespace game {
AUTOSAVE_RECORD(ShipData);
AUTOSAVE_RECORD(ShieldData);
AUTOSAVE_RECORD(WeaponsData);
}  // namespace game
