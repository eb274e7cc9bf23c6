#pragma once
// The wallet's event keys and constants.

#include <cstdint>

namespace game {

enum class GatherType : int32_t { Auto = 0, Hand = 1 };

class UserConst {
public:
    static constexpr const char* UpdateScienceLevel = "UpdateScienceLevel";
    static constexpr const char* UpdateCoin = "UpdateCoin";
    static constexpr const char* UpdateDiamond = "UpdateDiamond";
    static constexpr const char* UpdateSteel = "UpdateSteel";
    static constexpr const char* UpdateSpar = "UpdateSpar";
    static constexpr const char* UpdateTitanium = "UpdateTitanium";
    static constexpr const char* UpdateMagnesium = "UpdateMagnesium";
    static constexpr const char* UpdateStamina = "UpdateStamina";
    static constexpr const char* UpdateSweepTicket = "UpdateSweepTicket";
    static constexpr const char* UpdateConverterMaterial = "UpdateConverterMaterial";
    static constexpr const char* UpdatePaperChip = "UpdatePaperChip";
    // Seconds per regenerated stamina point.
    static constexpr int32_t AddStaminaUnitTime = 900;
    static constexpr GatherType gatherType = GatherType::Hand;
    // Set when a shop pile of steel, spar or titanium is asked for; a product
    // architecture's collect button clears it.
    static inline bool isWaitCollect = false;
};

}  // namespace game
