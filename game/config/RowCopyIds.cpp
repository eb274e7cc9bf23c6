/*
 * Wraps the row ids of seven tables as domains, so row headers can use them without including the
 * tables. Each call refers to one static id set per table, created on first use.
 */
#include "game/config/RowCopyIds.h"

#include "game/config/RowIds.h"

namespace game {

engine::Domain DailyTaskRowId() { return engine::IdOf(RowIds<DailyTaskConfigDatabase>::Set("daily task row")); }
// The text names the set; the template argument picks the table.
engine::Domain BoxTaskRowId() { return engine::IdOf(RowIds<BoxTaskConfigDatabase>::Set("activity box row")); }
engine::Domain BuyPropRowId() { return engine::IdOf(RowIds<BuyPropConfigDatabase>::Set("diamond shop row")); }
engine::Domain FirstBuyRowId() { return engine::IdOf(RowIds<FirstBuyConfigDatabase>::Set("first gift row")); }
engine::Domain LimitTimeRowId() { return engine::IdOf(RowIds<LimitTimeConfigDatabase>::Set("limited-time gift row")); }
engine::Domain OrderRowId() { return engine::IdOf(RowIds<OrderConfigDatabase>::Set("order row")); }
engine::Domain SpecialOrderRowId() { return engine::IdOf(RowIds<SpecialOrderConfigDatabase>::Set("special order row")); }

}  // namespace game
