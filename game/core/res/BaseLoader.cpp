/*
 * Clears the loader's flags; pooling is left to the derived classes.
 */
#include "game/core/res/BaseLoader.h"

namespace game {

void BaseLoader::Dispose() {
    if (!isUse) return;
    isDone = false;
    isUse = false;
}

}  // namespace game
