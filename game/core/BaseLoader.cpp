/*
 * Ends a loader's use; a loader not in use is left untouched.
 */
#include "game/core/BaseLoader.h"

namespace game {

void BaseLoader::Dispose() {
    if (!isUse) return;
    isDone = false;
    isUse = false;
}

}  // namespace game
