#include "game/guide/StoryDlg.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(StoryDlg);

}  // namespace game
