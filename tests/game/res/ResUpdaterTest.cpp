/*
 * Runs the updater against a small HTTP server on loopback and checks what ends up in the writable
 * folder. A test describes a release as a list of Items, Serve turns them into a version file and
 * bodies on the server, and RunUpdate steps frames until the updater is gone. The outcome is read
 * from the finished and failed counters, the stored files, the log and the server's hit counts.
 * Requests are answered on other threads, so the server's maps are touched only under its mutex.
 */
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
    // Gives the digest in lower case whichever case GetMD5 uses. The unsigned char cast is needed
    // because tolower is undefined for negative values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A plain file server on loopback: path -> body; paths it does not hold answer 404.
class BundleServer {
public:
    BundleServer() {
        mServer.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mMutex);
            // Counted before the lookup, so a request that ends in 404 is a hit too.
            ++mHits[req.path];
            auto it = mFiles.find(req.path);
            if (it == mFiles.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        // Binding before the thread starts makes the port known to Root at once, and letting the
        // system pick it avoids clashes between parallel runs.
        mPort = mServer.bind_to_any_port("127.0.0.1");
        // The constructor then waits until the server runs, so neither the first request nor the
        // stop in the destructor can come before it listens.
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BundleServer() {
        // Stopping makes listen_after_bind return; without it the join would wait forever.
        mServer.stop();
        mThread.join();
    }
    void Put(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(mMutex);
        mFiles[path] = body;
    }
    int Hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mMutex);
        // A path that was never requested gives 0.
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

// One file of a release. Different listed and served bodies produce an MD5 mismatch, and served =
// false lists a file that the server answers with 404.
struct Item {
    std::string name;
    std::string listedBody;  // what the server's version file's MD5 is made from
    std::string servedBody;
    bool served = true;
};

class ResUpdaterTest : public ResFixture {
protected:
    // A member of the fixture, so each test gets a new server without files or hits, already
    // running when SetUp asks for its address.
    BundleServer server;
    int finished = 0, failed = 0;

    void SetUp() override {
        // Has to come first, because it creates the folders that the lines below write into.
        ResFixture::SetUp();
        // The install: an empty index, and version 1.0.0 of no files.
        Index("");
        Pack();
        Write(install / "AssetBundles/ResVersion.bytes", "1.0.0\n");
        Write(install / "AssetBundles/AssetBundleServerUrl.txt", server.Root());
        // The server offers the app version that is already running, so the updates here concern
        // resource files alone.
        server.Put("/AppVersion.bytes", engine::Application::version());
        auto* events = EventManager::Instance();
        events->AddEvent(ResEvent::ResEventUpdateFinish, this, [this] { ++finished; });
        events->AddEvent(ResEvent::ResEventUpdateFailed, this, [this] { ++failed; });
    }

    void Serve(const std::vector<Item>& items) {
        std::string version = "1.0.1\n";
        for (const auto& i : items) {
            // An item a.assetbundle listed with AAA becomes the name, the size 3 and the digest of
            // AAA, separated by commas. The line ends in a carriage return and a newline, which
            // the reader has to cope with.
            version += i.name + "," + std::to_string(i.listedBody.size()) + "," + Md5(i.listedBody) + "\r\n";
            // Bodies put by an earlier call stay on the server; only the version file is replaced
            // each time.
            if (i.served) server.Put("/" + i.name, i.servedBody);
        }
        server.Put("/ResVersion.bytes", version);
    }

    void RunUpdate() {
        auto* updater = ResUpdater::Instance();
        updater->StartCoroutine(updater->CheckUpdateOrDownloadGame());
        // The updater counts as done when its singleton is gone. The sleep gives the transfers
        // real time, at least five seconds over 5000 frames.
        ASSERT_TRUE(FramesUntil([] { return !ResUpdater::HasInstance(); }, 5000, true));
    }

    bool Stored(const std::string& name) { return fs::exists(writable / "AssetBundles" / name); }
};

}  // namespace

TEST_F(ResUpdaterTest, ACompleteUpdateWritesItsFilesAndVersion) {
    // An earlier download the server no longer lists stays.
    Write(writable / "AssetBundles/keep.assetbundle", "KEEP");
    Serve({{"a.assetbundle", "AAA", "AAA"}, {"b.assetbundle", "BBB", "BBB"}, {"sub/c.assetbundle", "CCC", "CCC"}});
    RunUpdate();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Read(writable / "AssetBundles/a.assetbundle"), "AAA");
    EXPECT_EQ(Read(writable / "AssetBundles/b.assetbundle"), "BBB");
    // A name with a folder is fetched by its whole name and stored under its last piece.
    EXPECT_EQ(server.Hits("/sub/c.assetbundle"), 1);
    EXPECT_EQ(Read(writable / "AssetBundles/c.assetbundle"), "CCC");
    EXPECT_FALSE(fs::exists(writable / "AssetBundles/sub"));
    EXPECT_EQ(Read(writable / "AssetBundles/keep.assetbundle"), "KEEP");
    // The record is written with plain newlines although the server sent carriage returns, and it
    // keeps the full name sub/c.assetbundle although the file is stored as c.assetbundle.
    EXPECT_EQ(Read(writable / "AssetBundles/ResVersion.bytes"), "1.0.1\na.assetbundle,3," + Md5("AAA") +
                                                                    "\nb.assetbundle,3," + Md5("BBB") +
                                                                    "\nsub/c.assetbundle,3," + Md5("CCC") + "\n");
    EXPECT_FALSE(fs::exists(writable / "AssetBundles.staging"));
    EXPECT_TRUE(ResManager::Instance()->isInitialize);

    // The next start finds the stored files intact and takes the new version.
    engine::Log::ClearLines();
    RunUpdate();
    // The log texts say "local Res version 1.0.1" and "the file is damaged". The lines of the
    // first run were cleared, so both checks speak of the second one, and the unchanged hit count
    // below shows that nothing was fetched again for c.assetbundle.
    EXPECT_TRUE(engine::Log::Contains("本地Res版本:1.0.1"));
    EXPECT_FALSE(engine::Log::Contains("文件已经损坏"));
    EXPECT_EQ(server.Hits("/sub/c.assetbundle"), 1);
}

TEST_F(ResUpdaterTest, AnUpdateThatCannotCompleteReportsFailureAndRecordsNothing) {
    struct Case {
        const char* what;
        std::vector<Item> items;
        const char* log;
    };
    // The cases share one server that keeps its bodies. A case placed before "failed download"
    // must not serve b.assetbundle, or the 404 that case relies on would be gone.
    const std::vector<Case> cases = {
        {"md5 mismatch", {{"a.assetbundle", "AAA", "EVIL"}}, "does not match the server's MD5"},
        // The file that passed is not mixed into the old set.
        {"failed download", {{"a.assetbundle", "AAA", "AAA"}, {"b.assetbundle", "BBB", "", false}},
         "1 of 2 files were not updated: b.assetbundle"},
        {"a folder up", {{"../evil.assetbundle", "X", "X"}, {"a.assetbundle", "AAA", "AAA"}},
         "\"../evil.assetbundle\" (not a file name)"},
        {"dot dot", {{"..", "X", "X"}}, "cannot be stored: \"..\" (not a file name)"},
        {"dot", {{"sub/.", "X", "X"}}, "\"sub/.\" (not a file name)"},
        {"empty", {{"", "X", "X", false}, {"a.assetbundle", "AAA", "AAA"}}, "\"\" (not a file name)"},
        {"two stored alike", {{"x/a.assetbundle", "AAA", "AAA"}, {"y/a.assetbundle", "BBB", "BBB"}},
         "\"y/a.assetbundle\" (a second file stored as a.assetbundle)"},
        {"the version file", {{"sub/ResVersion.bytes", "X", "X"}}, "(the version file's own name)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty writable folder for each case makes the checks for absent files speak of that
        // case alone.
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
        // A recorded version would make a partial update pass for a complete one at the next
        // start.
        EXPECT_FALSE(fs::exists(writable / "AssetBundles/ResVersion.bytes"));
        EXPECT_EQ(Read(writable / "AssetBundles/a.assetbundle"), "OLD");
        EXPECT_FALSE(fs::exists(writable / "AssetBundles.staging"));
        // This is where ../evil.assetbundle leads from a folder directly inside writable.
        EXPECT_FALSE(fs::exists(writable / "evil.assetbundle"));
        // A refused name must not even be requested. Both spellings are counted because an HTTP
        // client or server may resolve the two dots, and the counters run on over the cases.
        EXPECT_EQ(server.Hits("/../evil.assetbundle") + server.Hits("/evil.assetbundle"), 0);
    }
}

TEST_F(ResUpdaterTest, TheInstallShipsAVersionOfItsOwnBundlesAndAServerAddress) {
    const fs::path shipped = STATION_INSTALL_DIR;
    // Replaces the folders from SetUp, so the check reads the bundles that ship. The writable
    // folder holds no bundles, so no downloaded file can stand in for a shipped one.
    engine::Application::SetFolders(shipped, writable);
    ResVersion version = ResVersion::Load(Read(shipped / "AssetBundles/ResVersion.bytes"));
    EXPECT_FALSE(version.Version.empty());
    EXPECT_NE(version.Find("AssetBundles"), nullptr);
    EXPECT_NE(version.Find("resmap_bytes.assetbundle"), nullptr);
    // The call answers the names of files that fail their check, so an empty list means that the
    // listed ones match.
    EXPECT_EQ(version.CheckFilesMD5(), std::vector<std::string>{});
    const std::string root = Read(shipped / "AssetBundles/AssetBundleServerUrl.txt");
    // A reverse search starting at 0 can match only at the beginning, which makes it a prefix
    // test.
    EXPECT_TRUE(root.rfind("https://", 0) == 0 || root.rfind("http://", 0) == 0) << root;
}

TEST_F(ResUpdaterTest, AnEmptyServerAddressUpdatesNothing) {
    Write(install / "AssetBundles/AssetBundleServerUrl.txt", "");
    // A full release is served all the same, so the empty address alone is what stops the update.
    Serve({{"a.assetbundle", "AAA", "AAA"}});
    RunUpdate();
    EXPECT_TRUE(engine::Log::Contains("error:AssetBundleServerUrl.txt is empty"));
    // Neither event fires: having no server address counts neither as an update nor as a failed
    // one. The updater still goes away, otherwise RunUpdate would fail.
    EXPECT_EQ(finished + failed, 0);
    EXPECT_FALSE(fs::exists(writable / "AssetBundles"));
}
