#include "engine/host/HostBridge.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

struct BridgeState {
    std::mutex hostMutex;
    std::shared_ptr<IHost> host;
    std::mutex queueMutex;
    std::vector<HostMessage> queue;
};

BridgeState& State() {
    static BridgeState s;
    return s;
}

}  // namespace

void HostBridge::SetHost(std::shared_ptr<IHost> host) {
    BridgeState& s = State();
    std::lock_guard lock(s.hostMutex);
    s.host = std::move(host);
}

std::shared_ptr<IHost> HostBridge::Host() {
    BridgeState& s = State();
    std::lock_guard lock(s.hostMutex);
    return s.host;
}

Json HostBridge::CallStatic(const std::string& className, const std::string& method,
                            const std::vector<Json>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].is_structured() || args[i].is_binary()) {
            Log::Error("host call " + className + "." + method + ": argument " + std::to_string(i) +
                       " is not a string, number or bool: " + args[i].dump(-1, ' ', false, Json::error_handler_t::replace));
            return nullptr;
        }
    }
    // Called without the lock held: the host may post answers from inside the call.
    std::shared_ptr<IHost> host = Host();
    if (!host) {
        Log::Warn("host call " + className + "." + method + " dropped: no host installed");
        return nullptr;
    }
    return host->CallStatic(className, method, args);
}

void HostBridge::PostMessage(std::string objectName, std::string method, std::optional<std::string> arg) {
    BridgeState& s = State();
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back(HostMessage{std::move(objectName), std::move(method), std::move(arg)});
}

std::vector<HostMessage> HostBridge::TakeMessages() {
    BridgeState& s = State();
    std::lock_guard lock(s.queueMutex);
    std::vector<HostMessage> taken;
    taken.swap(s.queue);
    return taken;
}

}  // namespace engine
