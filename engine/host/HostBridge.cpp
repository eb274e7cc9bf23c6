/*
 * Lets game code call the host and queues what the host sends back until the frame loop delivers
 * it. Call checks the arguments, copies the host pointer and turns exceptions into a failed
 * answer. In the other direction PostMessage and CallProxy only append to queues, and Deliver
 * empties them, finding each proxy by its id at that moment. All of this shares one state object
 * whose mutexes are held just long enough to copy, swap or edit, not while host or proxy code
 * runs.
 */
#include "engine/host/HostBridge.h"

#include <atomic>
#include <exception>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// hostMutex guards host, queueMutex guards both queues, and proxyMutex guards the proxy map. The
// map holds weak pointers so that being registered does not keep a proxy alive. Ids start at 1, so
// a HostProxyCall left at its default id 0 matches no proxy.
struct BridgeState {
    std::mutex hostMutex;
    std::shared_ptr<IHost> host;
    std::mutex queueMutex;
    std::vector<HostMessage> queue;
    std::vector<HostProxyCall> proxyCalls;
    std::mutex proxyMutex;
    std::map<int64_t, std::weak_ptr<HostProxy>> proxies;
    std::atomic<int64_t> nextProxy{1};
};

BridgeState& State() {
    static BridgeState s;
    return s;
}

// The replace handler swaps invalid UTF-8 for a substitute character; the default one would throw
// while an error message is being built.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

HostProxy::HostProxy(std::string interfaceName) : mInterface(std::move(interfaceName)) {
    BridgeState& s = State();
    mId = s.nextProxy++;
}

// Erasing does nothing for a proxy whose Argument() was not called, since it was not registered.
HostProxy::~HostProxy() {
    BridgeState& s = State();
    std::lock_guard lock(s.proxyMutex);
    s.proxies.erase(mId);
}

void HostProxy::On(const std::string& method, Method fn) { mMethods[method] = std::move(fn); }

bool HostProxy::Invoke(const std::string& method, const std::vector<Json>& args) const {
    auto it = mMethods.find(method);
    if (it == mMethods.end()) return false;
    it->second(args);
    return true;
}

Json HostProxy::Argument() const {
    // Registered when first handed out: by then the proxy is owned by a shared pointer.
    BridgeState& s = State();
    {
        std::lock_guard lock(s.proxyMutex);
        // shared_from_this() throws unless a shared pointer already owns the proxy, which also
        // rules out calling this from a constructor. It yields a pointer to const here, hence the
        // cast.
        if (!s.proxies.contains(mId)) s.proxies[mId] = std::const_pointer_cast<HostProxy>(shared_from_this());
    }
    return Json{{"proxy", mId}, {"interface", mInterface}};
}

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

// Checks the shape only, not whether the proxy exists. The contains() tests must come first,
// because [] on a const object requires the key to be present.
std::optional<int64_t> HostBridge::ProxyIdOf(const Json& arg) {
    if (!arg.is_object() || arg.size() != 2 || !arg.contains("proxy") || !arg.contains("interface")) return std::nullopt;
    if (!arg["proxy"].is_number_integer() || !arg["interface"].is_string()) return std::nullopt;
    return arg["proxy"].get<int64_t>();
}

HostAnswer HostBridge::Call(const std::string& className, const std::string& method, const std::vector<Json>& args) {
    HostAnswer answer;
    const std::string what = "host call " + className + "." + method;
    for (size_t i = 0; i < args.size(); ++i) {
        // An object shaped like a proxy argument counts only while that proxy lives: with proxy 7
        // destroyed, an argument naming id 7 is rejected like any other object.
        const bool proxy = ProxyIdOf(args[i]) && FindProxy(*ProxyIdOf(args[i]));
        // Binary values are tested separately because is_structured() covers just arrays and
        // objects.
        if ((args[i].is_structured() && !proxy) || args[i].is_binary()) {
            answer.error = what + ": argument " + std::to_string(i) + " is not a string, number, bool or proxy: " +
                           Dump(args[i]);
            Log::Error(answer.error);
            return answer;
        }
    }
    // Called without the lock held: the host may post answers from inside the call.
    std::shared_ptr<IHost> host = Host();
    if (!host) {
        answer.error = what + " dropped: no host installed";
        Log::Warn(answer.error);
        return answer;
    }
    try {
        answer.value = host->CallStatic(className, method, args);
        answer.ok = true;
    } catch (const std::exception& e) {
        answer.error = what + " failed: " + e.what();
        Log::Error(answer.error);
    }
    return answer;
}

// A null result may be the host's own answer or a failure; use Call to tell them apart.
Json HostBridge::CallStatic(const std::string& className, const std::string& method, const std::vector<Json>& args) {
    HostAnswer answer = Call(className, method, args);
    return answer.ok ? std::move(answer.value) : Json(nullptr);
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

// The returned pointer keeps the proxy alive while the caller uses it.
std::shared_ptr<HostProxy> HostBridge::FindProxy(int64_t id) {
    BridgeState& s = State();
    std::lock_guard lock(s.proxyMutex);
    auto it = s.proxies.find(id);
    return it == s.proxies.end() ? nullptr : it->second.lock();
}

void HostBridge::CallProxy(int64_t proxy, std::string method, std::vector<Json> args) {
    BridgeState& s = State();
    std::lock_guard lock(s.queueMutex);
    s.proxyCalls.push_back(HostProxyCall{proxy, std::move(method), std::move(args)});
}

std::vector<HostProxyCall> HostBridge::TakeProxyCalls() {
    BridgeState& s = State();
    std::lock_guard lock(s.queueMutex);
    std::vector<HostProxyCall> taken;
    taken.swap(s.proxyCalls);
    return taken;
}

// Proxy calls run before messages, whatever order they arrived in. A proxy call queued by a method
// running here waits for the next Deliver, while a message it posts still goes out in this one.
void HostBridge::Deliver(World& world) {
    for (const HostProxyCall& call : TakeProxyCalls()) {
        std::shared_ptr<HostProxy> proxy = FindProxy(call.proxy);
        const std::string what = "host proxy call " + std::to_string(call.proxy) + "." + call.method;
        if (!proxy) {
            Log::Warn(what + " dropped: the proxy is gone");
            continue;
        }
        // Caught per call, so one failing method does not stop the remaining calls or the
        // messages.
        try {
            if (!proxy->Invoke(call.method, call.args))
                Log::Warn(what + ": " + proxy->InterfaceName() + " has no such method");
        } catch (const std::exception& e) {
            Log::Error("Exception in " + what + ": " + e.what());
        }
    }
    for (HostMessage& m : TakeMessages()) world.PostMessage(m.objectName, m.method, std::move(m.arg));
}

}  // namespace engine
