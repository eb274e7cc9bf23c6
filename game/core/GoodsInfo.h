#pragma once
// The amount record of every cost and reward: a resource and a count.

#include <cstdint>

#include "engine/core/Fields.h"
#include "game/core/ResEnum.h"

namespace game {

struct GoodsInfo {
    // A ResEnum id in wallet terms, a GoodsType in goods-store terms.
    int32_t type = 0;
    // Sub-id; the spaceman's id in a goods-store Role entry.
    int32_t id = 0;
    int32_t count = 0;

    GoodsInfo Clone() const { return *this; }
    bool operator==(const GoodsInfo&) const = default;

    void VisitFields(engine::Visitor& v) {
        v("type", type, engine::AtLeast(0));
        v("id", id, engine::AtLeast(0));
        v("count", count, engine::Count());
    }
};

}  // namespace game
