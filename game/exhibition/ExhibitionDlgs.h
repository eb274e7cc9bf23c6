#pragma once
// The converter dialog and the hall's offline-income dialog; so far each shows
// its template and closes.

#include "game/ui/ClosableDlg.h"

namespace game {

class MaterialConverterDlg : public ClosableDlg {};
// The booth's goods dialog; so far it shows its template and closes.
class ExhibitionDlg : public ClosableDlg {};
// Its closing gives the first-purchase gift its daily showing.
class ExhibitionOffLineDig : public ClosableDlg {
public:
    void OnCloseBtClick() override;
};

}  // namespace game
