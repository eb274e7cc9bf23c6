#pragma once
// The shop, gift, sign-in and free-diamond dialogs opened from the main screen
// and the top bar; so far each shows its template and closes.

#include "game/ui/ClosableDlg.h"

namespace game {

class SevenSignDlg : public ClosableDlg {};
class ShopDlg : public ClosableDlg {};
class GiftDlg : public ClosableDlg {};
class YappDlg : public ClosableDlg {};
class BuyPropDig : public ClosableDlg {};
class LimitTimeDig : public ClosableDlg {};
class FreeDiamondDlg : public ClosableDlg {};

}  // namespace game
