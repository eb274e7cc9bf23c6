#pragma once
// The hall's dialogs: the booth's goods dialog, the converter and the offline
// income.

#include "game/exhibition/ExhibitionOffLineDig.h"
#include "game/exhibition/MaterialConverterDlg.h"
#include "game/ui/ClosableDlg.h"

namespace game {

// The booth's goods dialog; so far it shows its template and closes.
class ExhibitionDlg : public ClosableDlg {};

}  // namespace game
