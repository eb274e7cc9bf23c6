#pragma once
// The build's distribution channel and ad network.

#include <cstdint>

namespace game {

enum class ChannelEnum : int32_t { Product = 0, Pellora = 1, Dunmeri = 2, Halvex = 3 };

enum class AdEnum : int32_t { Plenwick = 0, Vesk = 1 };

}  // namespace game
