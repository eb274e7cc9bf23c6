#pragma once
// The converter dialog and the hall's offline-income dialog; so far each shows
// its template and closes. The hall's goods dialog is here for its callers.

#include "game/exhibition/ExhibitionDlg.h"
#include "game/ui/ClosableDlg.h"

namespace game {

class MaterialConverterDlg : public ClosableDlg {};
// Its closing gives the first-purchase gift its daily showing.
class ExhibitionOffLineDig : public ClosableDlg {
public:
    void OnCloseBtClick() override;
};

}  // namespace game
