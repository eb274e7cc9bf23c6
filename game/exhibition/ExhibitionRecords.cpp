/*
 * Fills the saved booth and collection records on first use and completes booth lists that came
 * back too short. The saved init flags decide which applies: Init does nothing once its flag is
 * set, and Mend does nothing until then.
 */
#include "game/exhibition/ExhibitionRecords.h"

#include "game/config/RowIds.h"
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

namespace {
using GoodsIds = RowIds<GoodsConfigDatabase>;
// 0 and -1 have no goods row but are valid booth states; BoothList must name the same extra ids.
bool BoothHas(int64_t id) { return id == 0 || id == -1 || GoodsIds::Has(id); }
std::vector<int64_t> BoothList() {
    std::vector<int64_t> ids = GoodsIds::Ids();
    ids.insert(ids.begin(), {-1, 0});
    return ids;
}
}  // namespace

const engine::IdSet& BoothGoodsIds() {
    static const engine::IdSet set{"goods row (nor 0, new, nor -1, emptied)", &GoodsIds::Known, &BoothHas, &BoothList};
    return set;
}

void ExhibitionData::Mend(RecordMends& mends) {
    // Before Init the lists are rightly absent, so there is nothing to mend.
    if (!isInit) return;
    const auto fill = [&](auto& list, const char* field, auto make) {
        // A missing list counts as length 0. Entries present are kept: with one saved booth, only
        // booths 2 and 3 are added.
        const size_t have = list ? list->size() : 0;
        if (have >= static_cast<size_t>(BoothCount)) return;
        mends.Add(field, list ? "a list of " + std::to_string(have) : std::string("null"),
                  "holds fewer than the hall's " + std::to_string(BoothCount) + " booths",
                  "booths " + std::to_string(have + 1) + " to " + std::to_string(BoothCount) + " start from their defaults");
        if (!list) list.emplace();
        for (size_t i = have; i < static_cast<size_t>(BoothCount); ++i) list->push_back(make(static_cast<int32_t>(i)));
    };
    fill(boothList, "boothList", [](int32_t) { return CreateDefaultBoothData(); });
    fill(exhibitionBoothList, "exhibitionBoothList", [](int32_t i) { return i; });
}

void CollectionData::Init() {
    if (_isInit) return;
    _isInit = true;
    _collectionStationLv = 1;
    _airShipLv = 1;
    _alienEneryLv = 1;
}

bool CollectionData::ChangeMineralNum(int32_t id, int32_t num) {
    // An unknown id gets an entry of 0 here, even when the change is then refused.
    int32_t& stock = mineralList[id];
    // Added in 64 bits so the test itself cannot overflow; a stock of 3 with -5 is refused.
    if (static_cast<int64_t>(stock) + num < 0) return false;
    stock += num;
    return true;
}

}  // namespace game
