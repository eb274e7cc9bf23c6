/*
 * Passes real-name, statistics and level calls on to the channel's SDK class over the host bridge.
 * Both statistics methods run the base class's handling before the host call.
 */
#include "game/operations/AndroidSdk.h"

#include "engine/host/HostBridge.h"

namespace game {

AndroidSdk::AndroidSdk() : sdkControlClass(kSdkClass), realNameCallBack(RealNameCallBack::Create()) {
    engine::HostBridge::Call(sdkControlClass, "setRealNameCallBack", {realNameCallBack->Argument()});
}

void AndroidSdk::DoAntiAddiction(const std::string& /*args*/) {
    engine::HostBridge::Call(sdkControlClass, "doRealNameAuth");
}

std::string AndroidSdk::GetDeviceID() {
    const engine::Json id = engine::HostBridge::CallStatic(kAppLogClass, "getDid");
    // The type is tested first because get would throw on a null or any other non-string answer.
    return id.is_string() ? id.get<std::string>() : std::string();
}

void AndroidSdk::DoStatisticsEvent(const std::string& id, const std::string& value) {
    BaseSdk::DoStatisticsEvent(id, value);
    engine::HostBridge::Call(sdkControlClass, "doStatisticsEvent", {id, value});
}

void AndroidSdk::DoStatisticsLevel(const std::string& level, const std::string& status) {
    BaseSdk::DoStatisticsLevel(level, status);
    engine::HostBridge::Call(sdkControlClass, "doStatisticsLevel", {level, status});
}

}  // namespace game
