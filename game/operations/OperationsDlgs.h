#pragma once
// The offer dialogs opened from the main screen and the top bar.

#include "game/operations/AdDlgs.h"
#include "game/operations/BuyProp.h"
#include "game/operations/FirstGiftControl.h"
#include "game/operations/GameShop.h"
#include "game/operations/LimitTimeDig.h"
#include "game/operations/SevenSign.h"
