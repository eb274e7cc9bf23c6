#pragma once
// The hall's dialogs: the booth's goods dialog, the converters and the
// offline income.

#include "game/exhibition/ConversionDeviceDig.h"
#include "game/exhibition/ExhibitionDlg.h"
#include "game/exhibition/ExhibitionOffLineDig.h"
#include "game/exhibition/MaterialConverterDlg.h"
