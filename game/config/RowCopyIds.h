#pragma once
// The ids of table rows that records keep whole: a kept copy must still name
// a row of its table, else the entry holding it is dropped.

#include "engine/core/FieldDomain.h"

namespace game {

engine::Domain DailyTaskRowId();
engine::Domain BoxTaskRowId();
engine::Domain BuyPropRowId();
engine::Domain FirstBuyRowId();
engine::Domain LimitTimeRowId();
engine::Domain OrderRowId();
engine::Domain SpecialOrderRowId();

}  // namespace game
