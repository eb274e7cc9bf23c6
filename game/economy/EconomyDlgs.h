#pragma once
// The economy's dialogs: the making bar and dialog, the blueprint and the
// warehouse dialogs have their own headers; the front-desk order dialog so
// far shows its template and closes.

#include "game/economy/MakeBarLayer.h"
#include "game/economy/MakeLayer.h"
#include "game/economy/PaperDlgs.h"
#include "game/economy/WarehouseDig.h"
#include "game/ui/ClosableDlg.h"

namespace game {

class OfflineOrderLayer : public ClosableDlg {};

}  // namespace game
