#pragma once
// The platform adapters between the host bridge and a channel's host
// services. The base gives the defaults; only the Dunmeri channel has an
// adapter (AndroidSdk). iOSSdk and PCSdk are kept for other platforms.

#include <cstdint>
#include <string>

#include "game/core/Callback.h"

namespace game {

enum class AdType : int32_t { BANNER = 0, SPLASH = 1, VIDEO = 2, INTERSTITIAL = 3 };

class BaseSdk {
public:
    virtual ~BaseSdk() = default;
    // Starts the game's own anti-addiction flow; `args` is not read.
    virtual void DoAntiAddiction(const std::string& args);
    virtual void DoEnterGame() {}
    // The engine's device id.
    virtual std::string GetDeviceID();
    virtual void ShowAd(AdType /*type*/, const std::string& /*id*/, const std::string& /*placement*/,
                        Callback<void(bool)> /*adCallBack*/) {}
    virtual void HideAd(AdType /*type*/) {}
    virtual void DoPay(const std::string& /*payId*/, Callback<void(bool)> /*payCallBack*/) {}
    virtual void DoStatisticsEvent(const std::string& /*id*/, const std::string& /*value*/) {}
    virtual void DoStatisticsLevel(const std::string& /*level*/, const std::string& /*status*/) {}
    virtual void DoVibration(int32_t /*time*/) {}
    virtual void DoShare(const std::string& /*msgs*/) {}
    virtual void DoCustomerService() {}
    virtual void DoLogin() {}
};

class iOSSdk : public BaseSdk {
public:
    void DoEnterGame() override {}
    void DoStatisticsEvent(const std::string&, const std::string&) override {}
    void DoStatisticsLevel(const std::string&, const std::string&) override {}
};

class PCSdk : public BaseSdk {};

}  // namespace game
