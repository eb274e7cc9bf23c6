#pragma once
// The converter dialog and the hall's offline-income dialog; so far each shows
// its template and closes.

#include "game/ui/ClosableDlg.h"

namespace game {

class MaterialConverterDlg : public ClosableDlg {};
class ExhibitionOffLineDig : public ClosableDlg {};

}  // namespace game
