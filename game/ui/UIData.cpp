#include "game/ui/UIData.h"

#include "game/core/AutoSave.h"

namespace game {
AUTOSAVE_RECORD(UIData);
}  // namespace game
