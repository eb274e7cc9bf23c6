/*
 * Hands out loaders whose isDone is already true, so a routine waiting on one has nothing to wait
 * for.
 */
#include "game/core/res/EditorLoader.h"

namespace game {

std::shared_ptr<EditorLoader> EditorLoader::Get() {
    auto l = LoaderPool<EditorLoader>::Take();
    l->isUse = true;
    l->isDone = true;
    return l;
}

void EditorLoader::Dispose() {
    if (!isUse) return;
    BaseLoader::Dispose();
    LoaderPool<EditorLoader>::Give(std::static_pointer_cast<EditorLoader>(shared_from_this()));
}

}  // namespace game
