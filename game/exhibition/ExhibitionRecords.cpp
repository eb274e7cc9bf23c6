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

void CollectionData::Init() {
    if (_isInit) return;
    _isInit = true;
    _collectionStationLv = 1;
    _airShipLv = 1;
    _alienEneryLv = 1;
}

bool CollectionData::ChangeMineralNum(int32_t id, int32_t num) {
    int32_t& stock = mineralList[id];
    if (static_cast<int64_t>(stock) + num < 0) return false;
    stock += num;
    return true;
}

}  // namespace game
