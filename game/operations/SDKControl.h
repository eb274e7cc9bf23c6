#pragma once
// The bridge to the host application: statistics and game reports so far.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/core/StatisticsEnums.h"
#include "game/operations/BaseSdk.h"

namespace game {

class SDKControl : public engine::Behaviour {
public:
    static constexpr const char* kHostActivity = "com.vorn.qz.KestrinPlayerActivity";

    // The stored bridge; else the first in the loaded scenes; else a new
    // object named "SDKControl".
    static SDKControl* Instance();
    static bool HasInstance();

    // The channel's platform adapter, when it has one.
    std::shared_ptr<BaseSdk> baseSdk;
    // Rewarded ads are requested from the host.
    bool ad_mode = false;

    virtual void DoEnterGame();
    // Logs the event and hands it to the adapter, when there is one.
    virtual void DoStatisticsEvent(const std::string& id, const std::string& value);
    virtual void DoStatisticsEvent(const std::string& id, const TextMap& value);
    // A game report to the host.
    void DoPelloraGameStatisticsEvent(const std::string& eventId, const TextMap& value);

    void Awake() override;

    // The JSON text of a text map, its pairs in order.
    static std::string MapToJson(const TextMap& value);
};

}  // namespace game
