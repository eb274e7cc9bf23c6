#pragma once
// HTTP requests through libcurl. Every address comes from the caller (the
// settings); nothing is sent beyond what the request names, and every
// transfer has a time-out, so no request can hang the frame loop.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    // Used when a request names no (or a non-positive) time-out.
    static constexpr int32_t kDefaultTimeoutMs = 10000;

    std::string method = "GET";
    std::string url;  // http:// or https:// only
    HttpHeaders headers;
    std::string body;  // sent with POST (and with any other method when not empty)
    int32_t timeoutMs = kDefaultTimeoutMs;  // whole transfer, connection included
};

struct HttpResponse {
    bool ok = false;   // the transfer completed (whatever the status)
    long status = 0;   // HTTP status of the final reply, 0 when none came
    HttpHeaders headers;  // of the final reply, as sent, in order
    std::string body;
    // Why the transfer failed; for a completed transfer with an error status
    // (400 and up) the reply's status line, e.g. "HTTP/1.1 404 Not Found".
    std::string error;

    // First header with this name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
    // A network failure or an HTTP error status.
    bool Failed() const { return !ok || status >= 400; }
};

class Http {
public:
    // Blocks until the reply is in or the request's time-out has passed.
    static HttpResponse Send(const HttpRequest& request);
};

}  // namespace engine
