#pragma once
// One libcurl transfer: the easy handle set up from a request, and the reply
// collected into an HttpResponse. Shared by the blocking and polled requests.

#include <curl/curl.h>

#include "engine/net/Http.h"

namespace engine::detail {

class CurlTransfer {
public:
    explicit CurlTransfer(HttpRequest request);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Sets up the easy handle. False when the request is malformed; the
    // response then holds the reason.
    bool Prepare();
    // Fills in the outcome once libcurl reports the transfer finished.
    void Complete(CURLcode code);

    CURL* Easy() const { return mEasy; }
    HttpResponse& Response() { return mResponse; }
    const HttpRequest& Request() const { return mRequest; }

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    bool Fail(std::string why);

    HttpRequest mRequest;
    HttpResponse mResponse;
    CURL* mEasy = nullptr;
    curl_slist* mHeaderList = nullptr;
    std::string mStatusLine;
    char mErrorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace engine::detail
