#pragma once
// The economy's dialogs: the making bar and dialog, the blueprint and the
// warehouse dialogs, and the front-desk common order dialog, each in its own
// header.

#include "game/economy/MakeBarLayer.h"
#include "game/economy/MakeLayer.h"
#include "game/economy/OfflineOrderLayer.h"
#include "game/economy/PaperDlgs.h"
#include "game/economy/WarehouseDig.h"
