#pragma once
// The architecture build list; so far it shows its template and closes.

#include "game/ui/ClosableDlg.h"

namespace game {

class ArchitectureBuildLayer : public ClosableDlg {};

}  // namespace game
