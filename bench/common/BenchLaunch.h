#pragma once
// The launch options of the whole-game benchmarks: the shipped data, a
// manual clock, no network, a fixed seed.

#include <filesystem>

#include "app/Game.h"

namespace bench {

inline app::LaunchOptions ShippedLaunch(const std::filesystem::path& save) {
    app::LaunchOptions o;
    o.installDir = STATION_INSTALL_DIR;
    o.saveDir = save;
    o.manualClock = true;
    o.offline = true;
    o.seed = 1;
    return o;
}

}  // namespace bench
