#pragma once
// The saved exhibition booths and the mine area's collection record.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/core/BaseData.h"

namespace game {

// One booth's goods on show: id 0 in a new entry, -1 once emptied.
// The goods a booth may show: a goods row, 0 (new) or -1 (emptied).
const engine::IdSet& BoothGoodsIds();

struct BoothData {
    int32_t id = 0;
    int32_t quality = 0;
    bool isUnlock = false;

    void VisitFields(engine::Visitor& v) {
        v("id", id, engine::IdOf(BoothGoodsIds()).ResetTo(-1));
        v("quality", quality, engine::Range(-1, 5));
        v("isUnlock", isUnlock);
    }
};

class ExhibitionData : public BaseData<ExhibitionData> {
public:
    // The hall's booths, one entry each in both lists.
    static constexpr int32_t BoothCount = 3;

    bool isInit = false;
    // None until Init.
    std::optional<std::vector<BoothData>> boothList;
    std::optional<std::vector<int32_t>> exhibitionBoothList;

    // Creates both lists once; saved lists stay.
    void Init(int32_t boothCnt);
    static BoothData CreateDefaultBoothData() { return BoothData{}; }
    // An initialised record whose lists lack booths: those booths start from
    // their defaults.
    void Mend(RecordMends& mends);

    void VisitFields(engine::Visitor& v) {
        v("isInit", isInit);
        v("boothList", boothList);
        v("exhibitionBoothList", exhibitionBoothList, engine::Count());
    }
};

class CollectionData : public BaseData<CollectionData> {
public:
    bool _isInit = false;
    int32_t _collectionStationLv = 1;
    int32_t _airShipLv = 1;
    int32_t _alienEneryLv = 1;
    // Stock per mineral id; nothing adds to it yet.
    std::map<int32_t, int32_t> mineralList;

    int32_t CollectionStationLv() const { return _collectionStationLv; }
    int32_t AirShipLv() const { return _airShipLv; }
    int32_t AlienEneryLv() const { return _alienEneryLv; }
    // Once: the three levels to 1.
    void Init();
    // False, and the stock unchanged, when it would drop below 0.
    bool ChangeMineralNum(int32_t id, int32_t num);

    void VisitFields(engine::Visitor& v) {
        v("_isInit", _isInit);
        v("_collectionStationLv", _collectionStationLv, engine::Range(1, 100));
        v("_airShipLv", _airShipLv, engine::Range(1, 100));
        v("_alienEneryLv", _alienEneryLv, engine::Range(1, 100));
        v("mineralList", mineralList, engine::Count());
    }
};

}  // namespace game
