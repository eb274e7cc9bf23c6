/*
 * Runs one HTTP transfer on a libcurl that is opened at run time. Prepare checks the request,
 * obtains the function table from Curl() and configures an easy handle; the caller then performs
 * that handle, during which OnHeader and OnBody collect the reply, and finally passes the result
 * code to Complete. The handle keeps pointers to the CurlTransfer and its error buffer, so the
 * object must stay alive at the same address until the transfer ends.
 */
#include "engine/net/CurlTransfer.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine::detail {

// The load is tried once per run, and concurrent first callers wait for it in call_once. A failure
// is remembered: later calls return null with the same reason and do not try again.
const CurlApi* Curl(std::string* error) {
    static CurlApi api{};
    static std::string failure;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = ::dlerror();
            failure = std::string("libcurl could not be loaded: ") + (why ? why : "libcurl.so.4 not found");
            return;
        }
        const char* missing = nullptr;
        auto bind = [&](auto& fn, const char* name) {
            // fn is deduced as a reference to the table's pointer, so the reference is stripped to
            // get the pointer type to cast to.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
            // Remembers the first absent name, which the failure text reports; the remaining
            // lookups still run.
            if (!fn && !missing) missing = name;
        };
        bind(api.global_init, "curl_global_init");
        bind(api.easy_init, "curl_easy_init");
        bind(api.easy_setopt, "curl_easy_setopt");
        bind(api.easy_perform, "curl_easy_perform");
        bind(api.easy_getinfo, "curl_easy_getinfo");
        bind(api.easy_cleanup, "curl_easy_cleanup");
        bind(api.easy_strerror, "curl_easy_strerror");
        bind(api.slist_append, "curl_slist_append");
        bind(api.slist_free_all, "curl_slist_free_all");
        bind(api.multi_init, "curl_multi_init");
        bind(api.multi_add_handle, "curl_multi_add_handle");
        bind(api.multi_remove_handle, "curl_multi_remove_handle");
        bind(api.multi_perform, "curl_multi_perform");
        bind(api.multi_info_read, "curl_multi_info_read");
        bind(api.multi_cleanup, "curl_multi_cleanup");
        bind(api.multi_strerror, "curl_multi_strerror");
        if (missing) {
            failure = std::string("libcurl could not be loaded: it lacks ") + missing;
            return;
        }
        // Kept open for the rest of the run.
        api.global_init(CURL_GLOBAL_DEFAULT);
        // Set last, so a library that lacks an entry point never yields a usable table.
        loaded = true;
    });
    if (!loaded && error) *error = failure;
    return loaded ? &api : nullptr;
}

namespace {

bool IsTokenChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return IsTokenChar(c); });
}

bool HasLineBreak(std::string_view text) {
    // The explicit length 3 makes the zero byte part of the search set. It matters because libcurl
    // is given C strings, which would end at such a byte.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
        // Equal lengths turn the prefix test into a whole-name comparison without regard to case.
        return h.first.size() == name.size() && StartsWithNoCase(h.first, name);
    });
}

}  // namespace

CurlTransfer::CurlTransfer(HttpRequest request) : mRequest(std::move(request)) {}

CurlTransfer::~CurlTransfer() {
    // A non-null handle or list can only have come from a loaded table, so Curl() is not null
    // here. The handle goes first because it refers to the header list.
    if (mEasy) Curl()->easy_cleanup(mEasy);
    if (mHeaderList) Curl()->slist_free_all(mHeaderList);
}

bool CurlTransfer::Fail(std::string why) {
    mResponse.ok = false;
    mResponse.error = std::move(why);
    return false;
}

// The request is checked before Curl() is called, so a malformed one fails without loading the
// library. Call it once per object: a second call would overwrite mEasy and add to the existing
// header list.
bool CurlTransfer::Prepare() {
    const HttpRequest& r = mRequest;
    if (r.url.empty()) return Fail("request has no URL");
    if (HasLineBreak(r.url)) return Fail("URL holds a line break");
    if (!StartsWithNoCase(r.url, "http://") && !StartsWithNoCase(r.url, "https://"))
        return Fail("only http:// and https:// URLs are allowed: " + r.url);
    const std::string method = r.method.empty() ? "GET" : r.method;
    if (!IsToken(method)) return Fail("bad HTTP method \"" + method + "\"");
    for (const auto& [name, value] : r.headers) {
        if (!IsToken(name)) return Fail("bad header name \"" + name + "\"");
        if (HasLineBreak(value)) return Fail("header \"" + name + "\" holds a line break");
    }

    std::string error;
    const CurlApi* curl = Curl(&error);
    if (!curl) return Fail(error);
    mEasy = curl->easy_init();
    if (!mEasy) return Fail("could not start an HTTP transfer");

    const long timeoutMs = r.timeoutMs > 0 ? r.timeoutMs : HttpRequest::kDefaultTimeoutMs;
    curl->easy_setopt(mEasy, CURLOPT_URL, r.url.c_str());
    // Keeps libcurl from using signals for its time-outs, which is unsuitable in a program with
    // several threads.
    curl->easy_setopt(mEasy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(mEasy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl->easy_setopt(mEasy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl->easy_setopt(mEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a protocol list of their own, so a reply cannot lead the transfer to another
    // scheme such as file.
    curl->easy_setopt(mEasy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(mEasy, CURLOPT_FOLLOWLOCATION, 1L);
    // Five redirects are followed; a sixth makes the transfer fail.
    curl->easy_setopt(mEasy, CURLOPT_MAXREDIRS, 5L);
    // HTTP/1.1 keeps header names as the server wrote them.
    curl->easy_setopt(mEasy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl->easy_setopt(mEasy, CURLOPT_USERAGENT, "station");
    curl->easy_setopt(mEasy, CURLOPT_ERRORBUFFER, mErrorBuffer);
    curl->easy_setopt(mEasy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl->easy_setopt(mEasy, CURLOPT_WRITEDATA, this);
    curl->easy_setopt(mEasy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl->easy_setopt(mEasy, CURLOPT_HEADERDATA, this);

    // HEAD comes first, so its body, if any, is not sent. POST takes the body branch even when
    // empty, while a GET with a body goes there too and keeps its name through CUSTOMREQUEST.
    const bool post = method == "POST";
    if (method == "HEAD") {
        curl->easy_setopt(mEasy, CURLOPT_NOBODY, 1L);
    } else if (post || !r.body.empty()) {
        // The size must be set before the copy: libcurl then takes exactly that many bytes, where
        // it would otherwise stop at the first zero byte of the body.
        curl->easy_setopt(mEasy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl->easy_setopt(mEasy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        // Setting post fields turns the request into a POST; for a PUT with a body this puts the
        // method name back.
        if (!post) curl->easy_setopt(mEasy, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "GET") {
        curl->easy_setopt(mEasy, CURLOPT_HTTPGET, 1L);
    } else {
        curl->easy_setopt(mEasy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    for (const auto& [name, value] : r.headers) {
        // "Name;" is libcurl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // slist_append copies the text, so the temporary line may go, and returns the head of the
        // list, which has to be stored for the first entry.
        mHeaderList = curl->slist_append(mHeaderList, line.c_str());
    }
    // No "100-continue" round trip: a server that ignores it would cost a second.
    if (!HasHeader(r.headers, "Expect")) mHeaderList = curl->slist_append(mHeaderList, "Expect:");
    curl->easy_setopt(mEasy, CURLOPT_HTTPHEADER, mHeaderList);
    return true;
}

// An HTTP error status is still a completed transfer: a 404 gives ok = true, status = 404 and the
// status line as error. Only a libcurl error code makes ok false.
void CurlTransfer::Complete(CURLcode code) {
    long status = 0;
    if (mEasy) Curl()->easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &status);
    mResponse.status = status;
    if (code != CURLE_OK) {
        mResponse.ok = false;
        // The buffer holds the more detailed message but may be left empty, in which case the
        // general text for the code is used.
        mResponse.error = mErrorBuffer[0] ? std::string(mErrorBuffer) : std::string(Curl()->easy_strerror(code));
        return;
    }
    mResponse.ok = true;
    if (status >= 400) mResponse.error = mStatusLine.empty() ? "HTTP " + std::to_string(status) : mStatusLine;
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    t->mResponse.body.append(data, size * count);
    // Returning any other count than was offered would make libcurl abort the transfer.
    return size * count;
}

// libcurl passes one complete header line per call, not zero-terminated, hence the view with an
// explicit length. Lines that are not understood are still reported as consumed, so they do not
// stop the transfer.
size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (StartsWithNoCase(line, "HTTP/")) {
        // A new reply begins (after a redirect or an interim 1xx): keep only the last.
        t->mResponse.headers.clear();
        t->mStatusLine = std::string(Trim(line));
        return bytes;
    }
    // The blank line that closes the header block.
    if (Trim(line).empty()) return bytes;
    // A line starting with a blank continues the previous header: "X: a" followed by " b" is
    // stored as "a b".
    if ((line.front() == ' ' || line.front() == '\t') && !t->mResponse.headers.empty()) {
        auto& value = t->mResponse.headers.back().second;
        value += ' ';
        value += Trim(line);
        return bytes;
    }
    // Only the first colon separates, so "Host: a:80" gives the name "Host" and the value "a:80".
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return bytes;
    t->mResponse.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                      std::string(Trim(line.substr(colon + 1))));
    return bytes;
}

}  // namespace engine::detail
