/*
 * Checks the HTTP client against real sockets on the local machine, so no outside network is
 * needed. The shared tests run twice, once through the blocking call and once through a request
 * that is polled in a loop, and both must give the same results. One helper server answers
 * requests from its own thread, and a second socket accepts no connection and so never replies,
 * which brings on the time-outs. A response separates two things throughout: whether a reply
 * arrived at all, and whether that reply counts as a failure.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/net/Http.h"
#include "engine/net/WebRequest.h"

namespace {

using engine::Http;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::WebRequest;

constexpr const char* kDate = "Tue, 15 Nov 1994 08:12:31 GMT";

// A real HTTP server on 127.0.0.1 at a free port.
class LoopbackServer {
public:
    LoopbackServer() {
        mServer.Get("/time", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", kDate);
            res.set_header("X-Station", "loopback");
            res.set_content("hello", "text/plain");
        });
        mServer.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Handlers run on the server's threads while the test reads these values from its
                // own, so both sides take the lock. The inner block frees it before the reply is
                // written.
                std::lock_guard lock(mMutex);
                mLastBody = req.body;
                mLastHeader = req.get_header_value("X-Token");
                mLastType = req.get_header_value("Content-Type");
            }
            res.status = 201;
            res.set_content(req.body, "application/json");
        });
        mServer.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/time"); });
        // The port is bound before the thread starts, so it is known here and Url can be used as
        // soon as the constructor returns.
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // Stopping comes first because it makes the listen call return; a join before it would
        // wait forever.
        mServer.stop();
        mThread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }
    std::string LastBody() { std::lock_guard lock(mMutex); return mLastBody; }
    std::string LastHeader() { std::lock_guard lock(mMutex); return mLastHeader; }
    std::string LastType() { std::lock_guard lock(mMutex); return mLastType; }

private:
    httplib::Server mServer;
    int mPort = 0;
    std::thread mThread;
    std::mutex mMutex;
    std::string mLastBody, mLastHeader, mLastType;
};

// A socket that listens but never accepts: connections succeed, no reply ever comes.
class SilentSocket {
public:
    SilentSocket() {
        mFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, and getsockname then reads back which it was.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        // The checks run in order and stop at the first that fails. The system completes
        // connections for a listening socket by itself, up to the backlog, so a client can connect
        // without an accept.
        if (bind(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(mFd, 4) != 0 ||
            getsockname(mFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            ADD_FAILURE() << "cannot open a listening socket";
        // The address holds the port in network byte order.
        mPort = ntohs(addr.sin_port);
    }
    ~SilentSocket() { close(mFd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/"; }

private:
    int mFd = -1;
    int mPort = 0;
};

enum class Mode { Blocking, Polled };

// Runs a request the way the game does: blocking, or polled frame by frame.
HttpResponse Exchange(Mode mode, HttpRequest req) {
    if (mode == Mode::Blocking) return Http::Send(req);
    WebRequest web(std::move(req));
    web.Send();
    // With at least 1 ms of sleep per round the limit is 20 seconds or more, far above the
    // time-outs used here, so a request that never ends fails the test and does not hang it.
    for (int frame = 0; frame < 20000 && !web.IsDone(); ++frame) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(web.IsDone()) << "request never completed";
    return web.Response();
}

class HttpTest : public ::testing::TestWithParam<Mode> {
protected:
    // The fixture is built again for each test, so what the server last received cannot come from
    // another one.
    LoopbackServer server;
};

TEST_P(HttpTest, ReadsStatusHeadersAndBody) {
    // The redirect leads to /time and is followed, so both paths must give the same status,
    // headers and body.
    for (const char* path : {"/time", "/redirect"}) {
        HttpResponse res = Exchange(GetParam(), HttpRequest{"GET", server.Url(path), {}, "", 3000});
        ASSERT_TRUE(res.ok) << path << ": " << res.error;
        EXPECT_EQ(res.status, 200) << path;
        EXPECT_EQ(res.body, "hello") << path;
        EXPECT_EQ(res.Header("Date"), kDate) << path;
        // Header lookup ignores case: the server sends this one as X-Station.
        EXPECT_EQ(res.Header("x-STATION"), "loopback") << path;
        EXPECT_FALSE(res.Header("X-Missing")) << path;
        EXPECT_FALSE(res.Failed()) << path;
        // The header keeps the name as sent, for callers that match it exactly.
        bool exactDate = false;
        for (const auto& [name, value] : res.headers) exactDate = exactDate || (name == "Date" && value == kDate);
        EXPECT_TRUE(exactDate) << path;
    }
}

TEST_P(HttpTest, PostSendsBodyAndHeaders) {
    const std::string body = R"({"game":"vorn","key":"is_review","value":"false"})";
    HttpResponse res = Exchange(GetParam(), HttpRequest{"POST", server.Url("/echo"),
                                                   {{"Content-Type", "application/json"}, {"X-Token", "abc"}},
                                                   body, 3000});
    ASSERT_TRUE(res.ok) << res.error;
    // The server answers 201 here, so the exact status must come through and not just a general
    // success.
    EXPECT_EQ(res.status, 201);
    EXPECT_EQ(res.body, body);
    EXPECT_EQ(server.LastBody(), body);
    EXPECT_EQ(server.LastHeader(), "abc");
    EXPECT_EQ(server.LastType(), "application/json");
}

TEST_P(HttpTest, ErrorStatusIsAFailureWithTheStatusLine) {
    HttpResponse res = Exchange(GetParam(), HttpRequest{"GET", server.Url("/nowhere"), {}, "", 3000});
    // A 404 is still a complete reply, so ok stays true. Failed is what tells the caller that the
    // request did not succeed.
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(res.status, 404);
    EXPECT_TRUE(res.Failed());
    EXPECT_NE(res.error.find("404"), std::string::npos) << res.error;
}

TEST_P(HttpTest, SilentServerTimesOutAsSet) {
    // Declared before the request, so the socket stays open until the exchange is over.
    SilentSocket silent;
    const auto start = std::chrono::steady_clock::now();
    HttpResponse res = Exchange(GetParam(), HttpRequest{"GET", silent.Url(), {}, "", 300});
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(res.ok);
    EXPECT_TRUE(res.Failed());
    EXPECT_NE(res.error.find("timed out"), std::string::npos) << res.error;
    // Generous bound: only shows the 300 ms was honoured, not the default.
    EXPECT_LT(waited, std::chrono::milliseconds(HttpRequest::kDefaultTimeoutMs / 2));
}

TEST_P(HttpTest, MalformedRequestsAreRefusedUnsent) {
    // In order: an empty address, a scheme that is not HTTP, a line break in a header value, a
    // space in a header name and a space in the method. A line break would end the header early
    // and turn the rest into a header of its own. Status 0 shows that no reply was read, and in
    // polled mode a refused request must still reach its done state.
    const HttpRequest cases[] = {
        {"GET", "", {}, "", 300},
        {"GET", "file:///etc/passwd", {}, "", 300},
        {"GET", server.Url("/time"), {{"X-Evil", "a\r\nInjected: 1"}}, "", 300},
        {"GET", server.Url("/time"), {{"Bad Name", "x"}}, "", 300},
        {"GE T", server.Url("/time"), {}, "", 300},
    };
    for (const HttpRequest& req : cases) {
        HttpResponse res = Exchange(GetParam(), req);
        EXPECT_FALSE(res.ok) << req.method << " " << req.url;
        EXPECT_EQ(res.status, 0) << req.url;
        EXPECT_FALSE(res.error.empty()) << req.url;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HttpTest, ::testing::Values(Mode::Blocking, Mode::Polled),
                         [](const auto& info) { return info.param == Mode::Blocking ? "Blocking" : "Polled"; });

TEST(WebRequestTest, PollNeverWaitsForTheNetwork) {
    SilentSocket silent;
    // The time-out of 2 seconds is much longer than five polls should take, so a request that is
    // already done would mean a poll had waited.
    WebRequest web(HttpRequest{"GET", silent.Url(), {}, "", 2000});
    EXPECT_FALSE(web.IsStarted());
    web.Poll();  // before Send: nothing happens
    EXPECT_FALSE(web.IsStarted());
    web.Send();
    for (int i = 0; i < 5; ++i) web.Poll();
    // A blocking Poll would only have returned after the time-out, done.
    EXPECT_TRUE(web.IsStarted());
    EXPECT_FALSE(web.IsDone());
    // The response can be read before the request is done, and it is not ok until a reply has
    // come.
    EXPECT_FALSE(web.Response().ok);
}

}  // namespace
