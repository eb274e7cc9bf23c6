#pragma once
// The story dialog. Nothing shows it yet; the buildings ask whether it is up.

#include "game/ui/BaseLayer.h"

namespace game {

class StoryDlg : public BaseLayer {};

}  // namespace game
