// The application root's first frame, and its review-mode request (which
// nothing starts) against a game service on loopback.

#include "CoreTestUtil.h"

#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/locale/LocalizationManager.h"
#include "game/core/App.h"

using namespace game;
using engine::Log;

namespace {

// The maker's game service on 127.0.0.1: records each post and answers with `status`.
class GameService {
public:
    // The handler runs on the server's own threads while the test reads from its thread, so mPosts
    // is touched under mMutex. The constructor returns once the server reports that it is running,
    // so a request sent straight afterwards finds it listening.
    explicit GameService(int status) {
        mServer.Post(R"(/(.*))", [this, status](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mMutex);
            mPosts.push_back({req.path, req.get_header_value("Content-Type"), req.body});
            res.status = status;
            res.set_content("{}", "application/json");
        });
        // Binding comes before the thread starts: the system picks a free port here, and mPort is
        // set before Root() can be called.
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return, which lets join() finish. Without the join,
    // destroying a joinable std::thread would end the process.
    ~GameService() {
        mServer.stop();
        mThread.join();
    }
    std::string Root() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    struct Post {
        std::string path, contentType, body;
    };
    // Returns a copy made under the lock, so the caller can go through it without holding the
    // mutex.
    std::vector<Post> Posts() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mPosts;
    }

private:
    httplib::Server mServer;
    std::thread mThread;
    std::mutex mMutex;
    std::vector<Post> mPosts;
    int mPort = 0;
};

class AppRoot : public core_test::CoreFixture {
protected:
    // Runs the request to its end; false when it never ended.
    static bool RunRequest() {
        auto* app = App::Instance();
        auto handle = app->StartCoroutine(app->UpdateIosReviewMode());
        // Gives up after 3000 frames, so a request that hangs fails the test instead of blocking
        // it. The frames advance 0.01 s of game time, 30 s at most, while the sleep gives the
        // service's threads real time to answer.
        for (int i = 0; i < 3000 && handle.IsRunning(); ++i) {
            Frames(1, 0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !handle.IsRunning();
    }
};

}  // namespace

TEST_F(AppRoot, TheFirstFrameSetsTheLanguageOfTheLocalizationComponent) {
    App::Instance();
    // Creating the App does not set the language; it stays empty until a frame is stepped.
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "");
    Frames(1);
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "Chinese");
}

TEST_F(AppRoot, TheFlagIsPostedAsJsonAndTheOutcomeLogged) {
    struct Case {
        int status;
        bool trailingSlash;
        const char* logged;
        bool error;
    };
    // The second case ends the address with a slash and still expects the path "/user/custom", so
    // the join must not double the slash. The third has the service answer with a server error,
    // which must be logged as its status line and not as a completed upload.
    for (const Case& c : {Case{200, false, "Form upload complete!", false}, Case{200, true, "Form upload complete!", false},
                          Case{500, false, "HTTP/1.1 500 Internal Server Error", true}}) {
        SCOPED_TRACE(c.status);
        // The lines of the previous case must go: "Form upload complete!" from a 200 case would
        // break the check that the 500 case does not log it.
        Log::ClearLines();
        GameService service(c.status);
        engine::Settings::Set("game_service_url", service.Root() + (c.trailingSlash ? "/" : ""));
        ASSERT_TRUE(RunRequest());
        auto posts = service.Posts();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].path, "/user/custom");
        EXPECT_EQ(posts[0].contentType, "application/json");
        // Both sides are compared as parsed JSON, so key order and spacing do not matter. The flag
        // is the string "false", not a JSON boolean.
        EXPECT_EQ(nlohmann::json::parse(posts[0].body),
                  (nlohmann::json{{"game", "vorn"}, {"key", "is_review"}, {"value", "false"}}));
        EXPECT_TRUE(Log::Contains("Status Code: " + std::to_string(c.status)));
        EXPECT_TRUE(Log::Contains(c.logged));
        EXPECT_EQ(Log::Contains("Form upload complete!"), !c.error);
    }
}

TEST_F(AppRoot, WithoutAnAddressOrAServiceNothingHangsAndTheFailureIsLogged) {
    // The fixture's set-up clears the settings, so no address exists at this point; the request
    // must still end and log the missing setting.
    ASSERT_TRUE(RunRequest());
    EXPECT_TRUE(Log::Contains("the setting \"game_service_url\" is not set"));
    engine::Settings::Set("game_service_url", "http://127.0.0.1:1");
    ASSERT_TRUE(RunRequest());
    // A connection that fails brings no HTTP response, so the status is logged as 0.
    EXPECT_TRUE(Log::Contains("Status Code: 0"));
    EXPECT_FALSE(Log::Contains("Form upload complete!"));
}
