#pragma once
// The bridge to the phone host. Outbound, the game calls static methods of
// the host's classes by name; inbound, the host sends messages by object name
// and method name. The host may post from any thread: messages wait in a queue
// until the frame loop takes them on the main thread and delivers them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

// What the game talks to: a real host, or a stand-in in tests and scripts.
class IHost {
public:
    virtual ~IHost() = default;
    // Runs `method` of `className`; returns what it answers (null for nothing).
    virtual Json CallStatic(const std::string& className, const std::string& method,
                            const std::vector<Json>& args) = 0;
};

struct HostMessage {
    std::string objectName;
    std::string method;
    std::optional<std::string> arg;
    bool operator==(const HostMessage&) const = default;
};

class HostBridge {
public:
    static void SetHost(std::shared_ptr<IHost> host);
    static std::shared_ptr<IHost> Host();

    // Arguments are strings, numbers, bools or null. Without a host, or with
    // an argument of another kind, nothing is called and the answer is null.
    static Json CallStatic(const std::string& className, const std::string& method,
                           const std::vector<Json>& args = {});

    // Safe from any thread.
    static void PostMessage(std::string objectName, std::string method,
                            std::optional<std::string> arg = std::nullopt);
    // The queued messages, oldest first; the queue is left empty.
    static std::vector<HostMessage> TakeMessages();
};

}  // namespace engine
