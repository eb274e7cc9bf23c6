#pragma once
// The warehouse, making, making-bar, blueprint and front-desk order dialogs;
// so far each shows its template and closes.

#include <cstdint>

#include "game/economy/OfflineOrderLayer.h"
#include "game/ui/ClosableDlg.h"

namespace game {

// Which screen the making bar is shown with.
enum class MakeBarBgEnum : int32_t { MainLayer = 0, OrderLayer = 1 };

class WarehouseDig : public ClosableDlg {};
class MakeLayer : public ClosableDlg {};
class MakeBarLayer : public ClosableDlg {};
class GetPaperLayer : public ClosableDlg {};
class PaperDetailsDig : public ClosableDlg {};
class GoodsDetailsDig : public ClosableDlg {};
class RecoveryDig : public ClosableDlg {};

}  // namespace game
