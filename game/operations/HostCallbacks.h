#pragma once
// The objects the host's code calls back into: the real-name result, the
// host's anti-addiction trigger, and the notch mask that hides itself. The
// host may call the proxies from any thread; the bridge runs their methods on
// the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/host/HostBridge.h"

namespace game {

class RealNameCallBack : public engine::HostProxy {
public:
    static constexpr const char* kInterface = "org.cloud.sdk.bases.IRealNameAuthCallBack";
    // Proxies live in shared pointers: the bridge hands them out from there.
    static std::shared_ptr<RealNameCallBack> Create();

    // Raise "RealNameAuthSuccess" and "RealNameAuthFail" with the arguments in this order.
    void onSuccess(bool isRealNameValid, bool isAdult);
    void onFail(int32_t errCode, const std::string& errMsg);

    RealNameCallBack();
};

class AntiAddictionCallBack : public engine::HostProxy {
public:
    static constexpr const char* kInterface = "org.cloud.sdk.mirabo.IAntiAddictionGlobalCallback";
    static std::shared_ptr<AntiAddictionCallBack> Create();

    // Quits the application.
    void onTrigger();

    AntiAddictionCallBack();
};

class IOSNotchBlackMask : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace game
