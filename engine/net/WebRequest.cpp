/*
 * Drives one CurlTransfer through libcurl's multi interface so that the caller never waits for the
 * network. Send moves the state from Idle to Running and makes the first Poll; further Poll calls
 * advance the transfer until libcurl reports it finished or an error occurs. Every outcome passes
 * through Finish, which stores the response, frees the handles and sets Done.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/net/CurlTransfer.h"

namespace engine {

struct WebRequest::Impl {
    enum class State { Idle, Running, Done };

    HttpRequest request;
    HttpResponse response;
    std::unique_ptr<detail::CurlTransfer> transfer;
    CURLM* multi = nullptr;
    State state = State::Idle;

    ~Impl() { Release(); }

    void Release() {
        if (multi) {
            // The easy handle has to leave the multi handle before either is cleaned up, so the
            // transfer is destroyed last.
            if (transfer && transfer->Easy()) detail::Curl()->multi_remove_handle(multi, transfer->Easy());
            detail::Curl()->multi_cleanup(multi);
            multi = nullptr;
        }
        transfer.reset();
    }

    void Finish() {
        // Must come before Release, which destroys the transfer that owns the response.
        response = std::move(transfer->Response());
        Release();
        state = State::Done;
    }

    void FailWith(std::string why) {
        transfer->Response().ok = false;
        transfer->Response().error = std::move(why);
        Finish();
    }
};

WebRequest::WebRequest(HttpRequest request) : mImpl(std::make_unique<Impl>()) {
    mImpl->request = std::move(request);
}

// Defined here because the unique_ptr needs the complete Impl type to delete it.
WebRequest::~WebRequest() = default;

void WebRequest::Send() {
    Impl& s = *mImpl;
    if (s.state != Impl::State::Idle) {
        Log::Warn("WebRequest already sent: " + s.request.url);
        return;
    }
    s.state = Impl::State::Running;
    s.transfer = std::make_unique<detail::CurlTransfer>(s.request);
    if (!s.transfer->Prepare()) {
        // Prepare has already written the reason into the response, so Finish is enough.
        s.Finish();
        return;
    }
    s.multi = detail::Curl()->multi_init();
    if (!s.multi) return s.FailWith("could not start an HTTP transfer");
    const CURLMcode added = detail::Curl()->multi_add_handle(s.multi, s.transfer->Easy());
    if (added != CURLM_OK) return s.FailWith(detail::Curl()->multi_strerror(added));
    Poll();
}

void WebRequest::Poll() {
    Impl& s = *mImpl;
    if (s.state != Impl::State::Running) return;
    int running = 0;
    const CURLMcode performed = detail::Curl()->multi_perform(s.multi, &running);
    if (performed != CURLM_OK) return s.FailWith(detail::Curl()->multi_strerror(performed));
    int left = 0;
    while (CURLMsg* msg = detail::Curl()->multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        s.transfer->Complete(msg->data.result);
        // Leaves the loop at once: Finish has freed the multi handle, and msg with it.
        return s.Finish();
    }
}

bool WebRequest::IsStarted() const { return mImpl->state != Impl::State::Idle; }
bool WebRequest::IsDone() const { return mImpl->state == Impl::State::Done; }
const HttpResponse& WebRequest::Response() const { return mImpl->response; }
const HttpRequest& WebRequest::Request() const { return mImpl->request; }

}  // namespace engine
