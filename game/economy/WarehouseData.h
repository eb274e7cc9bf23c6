#pragma once
// The saved warehouse: goods stacks, unlocked blueprints, the paper-chip
// balance, the goods being made and the goods made most recently.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/config/RowIds.h"
#include "game/core/BaseData.h"
#include "game/core/SharedFields.h"

namespace game {

// One stack of a goods id and quality.
// Goods and material ids: the rows of the goods table and the material table.
const engine::IdSet& StockIds();

struct WarehouseGoodsInfo {
    int32_t resEnum = 0;
    // 1 to 5.
    int32_t quality = 1;
    int32_t num = 0;
    // Never set; kept so stored stacks keep their shape.
    engine::Json goodsProperty;

    void VisitFields(engine::Visitor& v) {
        v("resEnum", resEnum, engine::IdOf(StockIds()));
        v("quality", quality, engine::Range(1, 5));
        v("num", num, engine::Count());
        v("goodsProperty", goodsProperty);
    }
};

// An unlocked blueprint and the stars bought for it.
struct PaperInfo {
    int32_t resEnum = 0;
    int32_t star = 0;

    void VisitFields(engine::Visitor& v) {
        // Blueprint ids are not all goods rows (the first, 1000, is none).
        v("resEnum", resEnum, engine::Count());
        v("star", star, engine::Range(0, 5));
    }
};

// One good in a making seat.
struct MakingGoodsInfo {
    int32_t resEnum = 0;
    float totalTime = 0;
    float makeTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("resEnum", resEnum, engine::IdOf(RowIds<GoodsConfigDatabase>::Set("goods row")));
        v("totalTime", totalTime, engine::Range(0, 1e7));
        v("makeTime", makeTime, engine::Range(0, 1e7));
    }
};

class WarehouseData : public BaseData<WarehouseData> {
public:
    // One stack per (goods id, quality) once created, in creation order; an
    // emptied stack stays.
    std::vector<std::shared_ptr<WarehouseGoodsInfo>> goodsinfo;
    std::map<int32_t, WarehouseGoodsInfo> materialsInfo;
    std::vector<std::shared_ptr<PaperInfo>> unlockPaperList;
    int32_t paperChip = 0;
    std::vector<std::shared_ptr<MakingGoodsInfo>> makingGoodsList;
    // Oldest first, at most 10 distinct ids.
    std::vector<int32_t> recentlyMakeGoodsIdList;

    WarehouseData();

    bool IsPaperUnlock(int32_t resEnum) const;
    std::shared_ptr<PaperInfo> GetUnlockPaperInfo(int32_t resEnum) const;
    // Buys the blueprint with paper chips (the row's first price); short
    // chips show the notice and the shortage dialog and take nothing.
    bool UnlockPaper(int32_t resEnum);
    // Credits time away to every good being made, each held to 0..its total time.
    void UpdateMakingGoodsOfflineTime(float offlineTime);
    void ClearPaperInfo(int32_t resEnum);
    void ClearAllPaperInfo() { unlockPaperList.clear(); }
    void ClearAllMakingGoodsInfo() { makingGoodsList.clear(); }
    void ClearAllGoodsInfo() { goodsinfo.clear(); }
    void RecordRecentlyMakeGoods(int32_t goodsId);
    // Counts below 0, and goods being made beyond the player's making seats
    // (UserData's productionLocation): the latest of those are dropped.
    void Mend(RecordMends& mends);

    void VisitFields(engine::Visitor& v) {
        v("goodsinfo", goodsinfo);
        v("materialsInfo", materialsInfo);
        v("unlockPaperList", unlockPaperList);
        v("paperChip", paperChip, engine::Count());
        v("makingGoodsList", makingGoodsList);
        v("recentlyMakeGoodsIdList", recentlyMakeGoodsIdList,
          engine::IdOf(RowIds<GoodsConfigDatabase>::Set("goods row")));
    }
};

}  // namespace game
