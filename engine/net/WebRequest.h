#pragma once
// A request that runs alongside the frame loop. Send() starts it; Poll(),
// called from the main thread (once a frame), moves it on without blocking,
// so a routine can wait on it:
//
//   WebRequest req(HttpRequest{"POST", url, {{"Content-Type", "application/json"}}, body, 10000});
//   req.Send();
//   co_yield WaitUntil([&] { req.Poll(); return req.IsDone(); });
//   if (req.Response().Failed()) Log::Error(req.Response().error);
//
// The time-out is counted by the transfer itself, but only advanced by Poll().

#include <memory>

#include "engine/net/Http.h"

namespace engine {

class WebRequest {
public:
    explicit WebRequest(HttpRequest request);
    ~WebRequest();  // a transfer still running is dropped
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Starts the transfer. A request is sent once; later calls do nothing.
    void Send();
    // Advances a running transfer without waiting for the network.
    void Poll();
    bool IsStarted() const;
    bool IsDone() const;
    // The reply once IsDone(); an empty, not-ok response before.
    const HttpResponse& Response() const;
    const HttpRequest& Request() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
