/*
 * Builds the id sets that rules on inventory and shop ids check against; the shop set widens the
 * table's own ids with -1, so an empty slot counts as known.
 */
#include "game/config/ShopRows.h"

#include "game/config/RowIds.h"

namespace game {

namespace {
using ShopRowIds = RowIds<ShopRandomConfigDatabase>;
bool OfferHas(int64_t id) { return id == -1 || ShopRowIds::Has(id); }
std::vector<int64_t> OfferList() {
    std::vector<int64_t> ids = ShopRowIds::Ids();
    // Put first, so rows 3 and 5 are listed as -1, 3, 5.
    ids.insert(ids.begin(), -1);
    return ids;
}
}  // namespace

const engine::IdSet& InventoryIds() { return RowIds<InventoryConfigDatabase>::Set("inventory row"); }

const engine::IdSet& OfferIds() {
    static const engine::IdSet set{"shop row (or -1, an empty slot)", &ShopRowIds::Known, &OfferHas, &OfferList};
    return set;
}

}  // namespace game
