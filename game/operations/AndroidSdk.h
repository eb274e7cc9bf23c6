#pragma once
// The Dunmeri channel's adapter: statistics, level reports, the host's own
// real-name step and the analytics device id, through the channel's SDK
// class. It registers the real-name callback when it is made.

#include <memory>
#include <string>

#include "game/operations/BaseSdk.h"
#include "game/operations/HostCallbacks.h"

namespace game {

class AndroidSdk : public BaseSdk {
public:
    static constexpr const char* kSdkClass = "org.cloud.sdk.SDKControl";
    static constexpr const char* kAppLogClass = "com.lumeq.applog.AppLog";

    AndroidSdk();

    // The SDK class the adapter talks to, for its whole life.
    std::string sdkControlClass;
    std::shared_ptr<RealNameCallBack> realNameCallBack;

    void DoAntiAddiction(const std::string& args) override;
    // The analytics class's id; empty when the host gives none.
    std::string GetDeviceID() override;
    void DoStatisticsEvent(const std::string& id, const std::string& value) override;
    void DoStatisticsLevel(const std::string& level, const std::string& status) override;
};

}  // namespace game
