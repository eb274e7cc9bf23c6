#pragma once
// The bridge to the phone host. Outbound, the game calls static methods of
// the host's classes by name; inbound, the host sends messages by object name
// and method name, and calls methods of proxies by name. The host may post
// and call from any thread: both wait in queues until the frame loop takes
// them on the main thread (Deliver), so game code never runs on another.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class World;

// What the game talks to: a real host, or a stand-in in tests and scripts.
class IHost {
public:
    virtual ~IHost() = default;
    // Runs `method` of `className`; returns what it answers (null for nothing).
    // A call the host cannot make (no such class or method, the method
    // failed) throws.
    virtual Json CallStatic(const std::string& className, const std::string& method,
                            const std::vector<Json>& args) = 0;
};

struct HostMessage {
    std::string objectName;
    std::string method;
    std::optional<std::string> arg;
    bool operator==(const HostMessage&) const = default;
};

// A game object that the host sees as an implementation of one of its
// interfaces, named at construction. The host calls its methods by name with
// scalar arguments. Handed to the host as a call argument (Argument()).
class HostProxy : public std::enable_shared_from_this<HostProxy> {
public:
    using Method = std::function<void(const std::vector<Json>& args)>;

    explicit HostProxy(std::string interfaceName);
    virtual ~HostProxy();
    HostProxy(const HostProxy&) = delete;
    HostProxy& operator=(const HostProxy&) = delete;

    const std::string& InterfaceName() const { return mInterface; }
    int64_t Id() const { return mId; }
    // Adds or replaces a method the host may call.
    void On(const std::string& method, Method fn);
    // Runs a method on the calling thread; false when there is none of that name.
    bool Invoke(const std::string& method, const std::vector<Json>& args) const;
    // The call argument that hands this proxy to the host:
    // {"proxy": id, "interface": name}.
    Json Argument() const;

private:
    std::string mInterface;
    int64_t mId = 0;
    std::map<std::string, Method> mMethods;
};

struct HostProxyCall {
    int64_t proxy = 0;
    std::string method;
    std::vector<Json> args;
};

// The outcome of a host call: ok false when it could not be made or failed.
struct HostAnswer {
    bool ok = false;
    Json value;
    std::string error;
};

class HostBridge {
public:
    static void SetHost(std::shared_ptr<IHost> host);
    static std::shared_ptr<IHost> Host();

    // Arguments are strings, numbers, bools, null or a proxy's Argument().
    // Without a host, with an argument of another kind, or when the host
    // throws, the answer is not ok and the reason is logged.
    static HostAnswer Call(const std::string& className, const std::string& method,
                           const std::vector<Json>& args = {});
    // Call's value; null when it was not ok.
    static Json CallStatic(const std::string& className, const std::string& method,
                           const std::vector<Json>& args = {});

    // Safe from any thread.
    static void PostMessage(std::string objectName, std::string method,
                            std::optional<std::string> arg = std::nullopt);
    // The queued messages, oldest first; the queue is left empty.
    static std::vector<HostMessage> TakeMessages();

    // The proxy registered under an id (proxies register themselves), or
    // null once it is gone.
    static std::shared_ptr<HostProxy> FindProxy(int64_t id);
    // The id inside a proxy argument, or none when `arg` is not one.
    static std::optional<int64_t> ProxyIdOf(const Json& arg);
    // Queues a call of a proxy's method; safe from any thread.
    static void CallProxy(int64_t proxy, std::string method, std::vector<Json> args = {});
    static std::vector<HostProxyCall> TakeProxyCalls();

    // On the main thread, once a frame: runs the queued proxy calls (a gone
    // proxy or an unknown method is logged), then hands the queued messages
    // to the world for delivery.
    static void Deliver(World& world);
};

}  // namespace engine
