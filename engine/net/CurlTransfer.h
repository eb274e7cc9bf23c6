#pragma once
// One libcurl transfer: the easy handle set up from a request, and the reply
// collected into an HttpResponse. Shared by the blocking and polled requests.

#include <curl/curl.h>

#include "engine/net/Http.h"

namespace engine::detail {

// libcurl's entry points. The library is opened at the first transfer, not
// linked: a run that never goes online (an offline one, a test) never loads
// it and the TLS, Kerberos and LDAP libraries it brings (some 4.7 MB).
struct CurlApi {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* curl);
    CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* curl);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    CURLMcode (*multi_cleanup)(CURLM* multi);
    const char* (*multi_strerror)(CURLMcode code);
};

// Loaded and initialised once; null, with the reason in `error`, when
// libcurl cannot be opened.
const CurlApi* Curl(std::string* error = nullptr);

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
