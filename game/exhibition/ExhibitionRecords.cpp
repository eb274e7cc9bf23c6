#include "game/exhibition/ExhibitionRecords.h"

#include "game/core/AutoSave.h"

namespace game {

AUTOSAVE_RECORD(CollectionData);
AUTOSAVE_RECORD(ExhibitionData);

void ExhibitionData::Init(int32_t boothCnt) {
    if (isInit) return;
    boothList.emplace();
    exhibitionBoothList.emplace();
    for (int32_t i = 0; i < boothCnt; ++i) {
        boothList->push_back(CreateDefaultBoothData());
        exhibitionBoothList->push_back(i);
    }
    isInit = true;
}

}  // namespace game
