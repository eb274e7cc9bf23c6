#include "ResTestUtil.h"

#include <httplib.h>

#include <cctype>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/Utils.h"
#include "game/core/res/ResEvent.h"
#include "game/core/res/ResUpdater.h"

using namespace game;
using res_test::ResFixture;
namespace fs = std::filesystem;

namespace {

std::string Md5(const std::string& bytes) {
    std::string s = Utils::GetMD5(bytes);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A plain file server on loopback: path -> body; paths it does not hold answer 404.
class BundleServer {
public:
    BundleServer() {
        mServer.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mHits[req.path];
            auto it = mFiles.find(req.path);
            if (it == mFiles.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BundleServer() {
        mServer.stop();
        mThread.join();
    }
    void Put(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(mMutex);
        mFiles[path] = body;
    }
    int Hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mMutex);
        return mHits[path];
    }
    std::string Root() const { return "http://127.0.0.1:" + std::to_string(mPort); }

private:
    httplib::Server mServer;
    std::thread mThread;
    std::mutex mMutex;
    std::map<std::string, std::string> mFiles;
    std::map<std::string, int> mHits;
    int mPort = 0;
};

struct Item {
    std::string name;
    std::string listedBody;  // what the server's version file's MD5 is made from
    std::string servedBody;
    bool served = true;
};

class ResUpdaterTest : public ResFixture {
protected:
    BundleServer server;
    int finished = 0, failed = 0;

    void SetUp() override {
        ResFixture::SetUp();
        // The install: an empty index, and version 1.0.0 of no files.
        Index("");
        Pack();
        Write(install / "AssetBundles/ResVersion.bytes", "1.0.0\n");
        Write(install / "AssetBundles/AssetBundleServerUrl.txt", server.Root());
        server.Put("/AppVersion.bytes", engine::Application::version());
        auto* events = EventManager::Instance();
        events->AddEvent(ResEvent::ResEventUpdateFinish, this, [this] { ++finished; });
        events->AddEvent(ResEvent::ResEventUpdateFailed, this, [this] { ++failed; });
    }

    void Serve(const std::vector<Item>& items) {
        std::string version = "1.0.1\n";
        for (const auto& i : items) {
            version += i.name + "," + std::to_string(i.listedBody.size()) + "," + Md5(i.listedBody) + "\r\n";
            if (i.served) server.Put("/" + i.name, i.servedBody);
        }
        server.Put("/ResVersion.bytes", version);
    }

    void RunUpdate() {
        auto* updater = ResUpdater::Instance();
        updater->StartCoroutine(updater->CheckUpdateOrDownloadGame());
        ASSERT_TRUE(FramesUntil([] { return !ResUpdater::HasInstance(); }, 5000, true));
    }

    bool Stored(const std::string& name) { return fs::exists(writable / "AssetBundles" / name); }
};

}  // namespace

TEST_F(ResUpdaterTest, ACompleteUpdateWritesItsFilesAndVersion) {
    Serve({{"a.assetbundle", "AAA", "AAA"}, {"b.assetbundle", "BBB", "BBB"}});
    RunUpdate();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Read(writable / "AssetBundles/a.assetbundle"), "AAA");
    EXPECT_EQ(Read(writable / "AssetBundles/b.assetbundle"), "BBB");
    EXPECT_EQ(Read(writable / "AssetBundles/ResVersion.bytes"),
              "1.0.1\na.assetbundle,3," + Md5("AAA") + "\nb.assetbundle,3," + Md5("BBB") + "\n");
    EXPECT_TRUE(ResManager::Instance()->isInitialize);
}

TEST_F(ResUpdaterTest, AnUpdateThatCannotCompleteReportsFailureAndRecordsNothing) {
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::vector<std::string> stored;  // written all the same (they match the server)
        const char* log;
    };
    const std::vector<Case> cases = {
        {"md5 mismatch", {{"a.assetbundle", "AAA", "EVIL"}}, {}, "does not match the server's MD5"},
        {"failed download", {{"a.assetbundle", "AAA", "AAA"}, {"b.assetbundle", "BBB", "", false}}, {"a.assetbundle"},
         "1 of 2 files were not updated: b.assetbundle"},
        {"name with a folder", {{"../evil.assetbundle", "X", "X"}, {"a.assetbundle", "AAA", "AAA"}}, {},
         "\"../evil.assetbundle\""},
        {"dot dot", {{"..", "X", "X"}}, {}, "not plain file names: \"..\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(writable);
        fs::create_directories(writable);
        engine::Log::ClearLines();
        finished = failed = 0;
        // A damaged earlier copy must survive a rejected download.
        Write(writable / "AssetBundles/a.assetbundle", "OLD");
        Serve(c.items);
        RunUpdate();
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(failed, 1);
        EXPECT_TRUE(engine::Log::Contains(c.log));
        EXPECT_FALSE(fs::exists(writable / "AssetBundles/ResVersion.bytes"));
        EXPECT_EQ(Read(writable / "AssetBundles/a.assetbundle"),
                  c.stored.empty() ? std::string("OLD") : std::string("AAA"));
        EXPECT_FALSE(fs::exists(writable / "evil.assetbundle"));
        EXPECT_EQ(server.Hits("/../evil.assetbundle") + server.Hits("/evil.assetbundle"), 0);
    }
}
