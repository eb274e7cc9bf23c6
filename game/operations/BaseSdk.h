#pragma once
// The platform adapter between the host bridge and a channel's host
// services; only some channels have one.

#include <string>

#include "engine/core/SystemInfo.h"

namespace game {

class BaseSdk {
public:
    virtual ~BaseSdk() = default;
    virtual void DoEnterGame() {}
    virtual void DoStatisticsEvent(const std::string& id, const std::string& value) = 0;
    // The base answers the engine's device identifier.
    virtual std::string GetDeviceID() { return engine::SystemInfo::deviceUniqueIdentifier(); }
};

}  // namespace game
