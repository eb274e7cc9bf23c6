/*
 * Runs an update as a chain of coroutines, each waiting for the next, while the per-frame Update
 * does the downloading. The chain reads the local version, then the server's, compares them, lists
 * the differing files, has them staged and finally swaps the folder. StartUpdate and Update meet
 * only in shared fields: the first sets up needDownloadList and isDownloading and then polls, the
 * second empties the list and clears the flag. serverResVersion has to stay unchanged from the
 * comparison to the commit, since it supplies the MD5s to check and the version file to write.
 * Start must have run before, as it sets the path of the saved version.
 */
#include "game/core/res/ResUpdater.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "engine/assets/Asset.h"
#include "engine/core/Application.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameUtility.h"
#include "game/core/Utils.h"
#include "game/core/res/AssetBundleUtility.h"
#include "game/core/res/ResConfig.h"
#include "game/core/res/ResEvent.h"
#include "game/core/res/ResManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ResUpdater);

using engine::Log;

namespace {

std::string InstallBundleFile(const std::string& name) { return AssetBundleUtility::Join(ResConfig::AssetBundlesFolderName, name); }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

void ResUpdater::Start() {
    persistentResVersionPath = AssetBundleUtility::GetPersistentAssetBundleDataPath(ResVersion::FileName);
}

// The flag is set before the event goes out, so a listener that looks at updateFailed finds it
// true.
void ResUpdater::ReportFailure(const std::string& why) {
    updateFailed = true;
    Log::Error("ResUpdater: the update failed: " + why);
    EventManager::Instance()->TriggerEvent(ResEvent::ResEventUpdateFailed);
}

engine::Routine ResUpdater::CheckUpdateOrDownloadGame() {
    updateFailed = false;
    // The local version comes first because the server steps copy the client's values when the
    // server's cannot be had.
    co_yield InitLocalVersion();
    if (!updateFailed) {
        co_yield InitServerVersion();
        // CompareVersion(x, y) is above zero when y is the later version, the same order operator>
        // of ResVersion relies on; so this is true when the server's app is newer.
        needDownloadGame = GameUtility::CompareVersion(clientAppVersion, serverAppVersion) > 0;
        needUpdateGame = serverResVersion > clientResVersion;
        // The two branches exclude each other: with an app version behind the server's, the
        // resource check does not run, even if needUpdateGame is true.
        if (needDownloadGame) co_yield DownloadGame();
        else if (needUpdateGame) co_yield CheckGameUpdate();
    }
    // Failed runs get here too, because the steps report through updateFailed and return. Whoever
    // wants the result has to read it before the object is gone.
    engine::Object::Destroy(gameObject());
}

engine::Routine ResUpdater::InitLocalVersion() {
    clientAppVersion = engine::Application::version();
    Log::Info("本地App版本:" + clientAppVersion);
    const std::string file = InstallBundleFile(ResVersion::FileName);
    auto request = ResManager::Instance()->RequestAsset<engine::TextAsset>(file, true);
    co_yield request;
    auto text = request->GetAsset<engine::TextAsset>();
    std::string why = request->error;
    request->Dispose();
    ResVersion installed;
    // Load writes to why only when parsing fails, so a non-empty why below means that either the
    // request or the parse went wrong.
    if (text) installed = ResVersion::Load(text->text, &why);
    if (!text || !why.empty()) {
        // Without it there is nothing to compare the server's files with.
        ReportFailure("the installed " + file + " cannot be read: " + why);
        co_return;
    }
    // The installed version is the fallback. The saved one replaces it only if it parses, is
    // later, and every file it lists still has its MD5; an equal or older one is passed over
    // without hashing a file.
    ResVersion inUse = installed;
    if (auto saved = GameUtility::SafeReadAllText(persistentResVersionPath); saved && !saved->empty()) {
        std::string savedError;
        ResVersion persistent = ResVersion::Load(*saved, &savedError);
        if (!savedError.empty()) {
            Log::Warn("文件已经损坏");
            Log::Warn("ResUpdater: " + persistentResVersionPath + ": " + savedError);
        } else if (persistent > installed) {
            // An empty result means that no listed file is missing or altered.
            if (persistent.CheckFilesMD5().empty()) inUse = persistent;
            else Log::Warn("文件已经损坏");
        }
    }
    clientResVersion = inUse;
    Log::Info("本地Res版本:" + clientResVersion.Version);
}

engine::Routine ResUpdater::InitServerVersion() {
    auto request = ResManager::Instance()->RequestAsset<engine::TextAsset>(
        InstallBundleFile(ResConfig::AssetBundleServerUrlFileName), true);
    co_yield request;
    auto text = request->GetAsset<engine::TextAsset>();
    std::string why = request->error;
    // An empty root would turn every server file into a local path.
    if (why.empty() && text && text->text.empty()) why = std::string(ResConfig::AssetBundleServerUrlFileName) + " is empty";
    if (!why.empty() || !text) {
        // Taking over the client's versions makes both later comparisons run on equal values, so
        // an unreachable server leads to no update and raises no failure event.
        serverAppVersion = clientAppVersion;
        serverResVersion = clientResVersion;
        Log::Error("error:" + why);
        request->Dispose();
        co_return;
    }
    serverResRoot = text->text;
    request->Dispose();
    co_yield DownloadServerAppVersion(serverResRoot);
    co_yield DownloadServerResVersion(serverResRoot);
    co_yield nullptr;
}

engine::Routine ResUpdater::DownloadServerAppVersion(std::string serverAppUrl) {
    auto request = ResManager::Instance()->DownloadAsset<engine::TextAsset>(AppVersionFileName, serverAppUrl);
    co_yield request;
    auto text = request->GetAsset<engine::TextAsset>();
    if (request->error.empty() && text) {
        serverAppVersion = text->text;
        Log::Info("服务器App版本:" + serverAppVersion);
        request->Dispose();
        co_yield nullptr;
    } else {
        Log::Warn("更新文件出错:" + request->error);
        serverAppVersion = clientAppVersion;
        request->Dispose();
    }
}

engine::Routine ResUpdater::DownloadServerResVersion(std::string serverResUrl) {
    auto request = ResManager::Instance()->DownloadAsset<engine::TextAsset>(ResVersion::FileName, serverResUrl);
    co_yield request;
    auto text = request->GetAsset<engine::TextAsset>();
    std::string why = request->error;
    ResVersion parsed;
    // A failed Load returns a blank version, so parsed may be used only while why is still empty.
    if (why.empty() && text) parsed = ResVersion::Load(text->text, &why);
    request->Dispose();
    if (why.empty() && text) {
        serverResVersion = parsed;
        Log::Info("服务器Res版本:" + serverResVersion.Version);
        co_yield nullptr;
    } else {
        Log::Warn("更新文件出错:" + why);
        serverResVersion = clientResVersion;
    }
}

engine::Routine ResUpdater::DownloadGame() { co_yield nullptr; }

engine::Routine ResUpdater::CheckGameUpdate() { co_yield CheckIfNeededUpdate(); }

engine::Routine ResUpdater::CheckIfNeededUpdate() {
    co_yield nullptr;
    // Holds the server's names that are new or whose MD5 differs. Update takes names off this list
    // as it starts them and puts failed ones back.
    needDownloadList = clientResVersion.CheckUpdateItems(serverResVersion);
    // The whole server list is checked, not just the files to fetch, and before the first download
    // starts.
    if (std::string refused = RefusedNames(); !refused.empty()) {
        // Each file lands in the bundle folder under one name of its own, never elsewhere.
        needDownloadList.clear();
        ReportFailure("the server's " + std::string(ResVersion::FileName) + " names files that cannot be stored: " +
                      refused);
        co_return;
    }
    if (needDownloadList.empty()) {
        Log::Info("无可下载资源");
        // Even with nothing to fetch the commit runs: it stores the server's version file, so that
        // the next run finds the newer version in place instead of comparing again.
        co_yield UpdateFinish();
        co_return;
    }
    co_yield StartUpdate();
    // After a failure the list holds the failed names and those not yet started. With 8 files, if
    // one of the first five fails before a sixth starts and the other four pass, 3 + 1 = 4 of 8
    // are reported, and the four staged files are dropped too.
    if (hasError || !needDownloadList.empty()) {
        DropStaging();
        ReportFailure(std::to_string(needDownloadList.size()) + " of " + std::to_string(downloadTotal) +
                      " files were not updated: " + JoinNames(needDownloadList));
        co_return;
    }
    co_yield UpdateFinish();
    co_yield nullptr;
}

std::string ResUpdater::RefusedNames() const {
    std::vector<std::string> refused;
    std::set<std::string> stored;
    for (const auto& item : serverResVersion.resItems) {
        const std::string& name = item.name;
        // Uniqueness is judged on the stored name: "a/x" and "b/x" both become "x", and the second
        // would overwrite the first in the staging folder.
        const std::string as = ResVersion::StoredName(name);
        if (!ResVersion::IsSafeName(name)) refused.push_back("\"" + name + "\" (not a file name)");
        else if (as == ResVersion::FileName) refused.push_back("\"" + name + "\" (the version file's own name)");
        else if (!stored.insert(as).second) refused.push_back("\"" + name + "\" (a second file stored as " + as + ")");
    }
    return JoinNames(refused);
}

engine::Routine ResUpdater::StartUpdate() {
    EventManager::Instance()->TriggerEvent(ResEvent::ResEventUpdateStart);
    // Nothing left over from an update that did not finish is taken for this one.
    DropStaging();
    // Taken before Update starts removing names, since progress and the failure message need the
    // full count.
    downloadTotal = needDownloadList.size();
    isDownloading = true;
    hasError = false;
    downloadingRequester.clear();
    downloadNames.clear();
    for (;;) {
        co_yield nullptr;
        // Progress counts files taken off the list, not files finished: with 10 files and 5 in
        // flight it is 1 - 5/10 = 0.5 before one has arrived. A failed name put back lowers it
        // again. The zero case avoids a division by zero.
        double done = downloadTotal == 0 ? 1.0
                                         : 1.0 - static_cast<double>(needDownloadList.size()) /
                                                     static_cast<double>(downloadTotal);
        EventManager::Instance()->TriggerEvent(ResEvent::ResEventUpdateProgress, done);
        // Tested after the event, so the final state is still reported once.
        if (!isDownloading) break;
    }
    if (!needDownloadList.empty()) co_yield nullptr;
}

bool ResUpdater::StoreDownload(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!ResVersion::IsSafeName(name)) {
        Log::Error("ResUpdater: refused to store \"" + name + "\": not a plain file name");
        return false;
    }
    // Looked up under the full listed name, folders included; a name the server does not list is
    // refused like a wrong MD5.
    const ResVersion::ResItem* item = serverResVersion.Find(name);
    // Only the computed digest is lowered. The listed one is compared as it stands and so has to
    // be lower-case hex.
    std::string md5 = Lower(Utils::GetMD5(std::string(bytes.begin(), bytes.end())));
    if (!item || item->md5 != md5) {
        Log::Error("ResUpdater: the download of " + name + " does not match the server's MD5 (" +
                   (item ? item->md5 : std::string("not listed")) + ", got " + md5 + "); nothing was replaced");
        return false;
    }
    const std::string stored = ResVersion::StoredName(name);
    Log::Info("更新文件:" + stored);
    const std::string staged =
        AssetBundleUtility::Join(AssetBundleUtility::GetPersistentDataPath(StagingFolderName), stored);
    // The name is recorded only once the write has succeeded, because CommitUpdate expects each
    // recorded file to be in the staging folder.
    if (!GameUtility::SafeWriteAllBytes(staged, bytes)) return false;
    stagedFiles.push_back(stored);
    return true;
}

// Folder and list are emptied together, so the list does not name files that are gone. The
// error_code overload keeps a failed removal from throwing.
void ResUpdater::DropStaging() {
    std::error_code ec;
    std::filesystem::remove_all(AssetBundleUtility::GetPersistentDataPath(StagingFolderName), ec);
    stagedFiles.clear();
}

// Builds the complete new set beside the live folder and touches the live one only in the final
// swap, so until then a failure has nothing to undo but the new folder.
bool ResUpdater::CommitUpdate(std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path live = AssetBundleUtility::GetPersistentDataPath(ResConfig::AssetBundlesFolderName);
    const fs::path staging = AssetBundleUtility::GetPersistentDataPath(StagingFolderName);
    fs::path next = live;
    // += appends to the last component without a separator: "AssetBundles" becomes
    // "AssetBundles.next", a sibling. The / operator would put it inside the folder being
    // replaced.
    next += ".next";
    fs::path old = live;
    old += ".old";
    // Uses an error_code of its own for the cleanup. The staging folder is left to the caller, and
    // UpdateFinish drops it.
    auto fail = [&](const std::string& what) {
        why = what;
        std::error_code ignored;
        fs::remove_all(next, ignored);
        return false;
    };
    fs::remove_all(next, ec);
    // A swap cut short between its two renames left the old set aside: it is the set in use.
    if (!fs::exists(live, ec) && fs::is_directory(old, ec)) fs::rename(old, live, ec);
    // Must come after the check above: with the live folder missing, the old one may be the only
    // set left.
    fs::remove_all(old, ec);
    // The new folder: the files in use (linked, not copied), the staged files over them, the version file.
    if (fs::is_directory(live, ec)) {
        // The linked files share their contents with the live ones, so a bundle in the new folder
        // must be replaced, not written into, or the set in use would change with it.
        fs::copy(live, next, fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
        if (ec) {
            // Without hard links everything is copied. What the first try left is removed first,
            // because a plain copy fails on files that already exist.
            fs::remove_all(next, ec);
            fs::copy(live, next, fs::copy_options::recursive, ec);
        }
        if (ec) return fail("cannot prepare " + next.string() + ": " + ec.message());
    } else {
        fs::create_directories(next, ec);
        if (ec) return fail("cannot create " + next.string() + ": " + ec.message());
    }
    for (const auto& name : stagedFiles) {
        // A rename replaces the directory entry, so the live folder's link to the former file
        // keeps its contents.
        fs::rename(staging / name, next / name, ec);
        if (ec) return fail("cannot move " + name + " into " + next.string() + ": " + ec.message());
    }
    if (!GameUtility::SafeWriteAllText((next / ResVersion::FileName).string(), serverResVersion.ToString()))
        return fail("cannot write " + (next / ResVersion::FileName).string());
    // Three ways to go live: a plain rename when there is no old set, an exchange of both names in
    // one step where the system offers it, and otherwise two renames with a short gap between
    // them.
    if (!fs::exists(live, ec)) {
        fs::rename(next, live, ec);
        if (ec) return fail("cannot move " + next.string() + " to " + live.string() + ": " + ec.message());
    } else if (::renameat2(AT_FDCWD, next.c_str(), AT_FDCWD, live.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(next, ec);  // now the old set
    } else {
        // A file system that cannot swap two folders: the old folder steps aside first.
        fs::rename(live, old, ec);
        if (ec) return fail("cannot replace " + live.string() + ": " + ec.message());
        fs::rename(next, live, ec);
        if (ec) {
            // A second error_code keeps the cause of the failed rename in ec for the message while
            // the old folder is put back.
            std::error_code back;
            fs::rename(old, live, back);
            return fail("cannot replace " + live.string() + ": " + ec.message());
        }
        fs::remove_all(old, ec);
    }
    DropStaging();
    return true;
}

void ResUpdater::Update() {
    if (!isDownloading) return;
    // Runs backwards because finished loaders are erased on the way, which shifts only the
    // elements already visited.
    for (size_t i = downloadingRequester.size(); i-- > 0;) {
        // A copy of the shared pointer, not a reference, so the loader outlives its erasure from
        // the vector and can still be disposed.
        auto loader = downloadingRequester[i];
        if (!loader->isDone) continue;
        // The name as the server's version lists it (its address's last piece drops its folders).
        auto listed = downloadNames.find(loader.get());
        const std::string name = listed != downloadNames.end() ? listed->second : std::string();
        // The map is keyed by address; the entry goes before the loader does, since a later loader
        // could get the same address.
        if (listed != downloadNames.end()) downloadNames.erase(listed);
        bool stored = false;
        if (loader->error.empty()) {
            auto bytes = loader->GetAsset<std::vector<uint8_t>>();
            stored = StoreDownload(name, bytes ? *bytes : std::vector<uint8_t>());
        } else {
            Log::Warn("ResUpdater: the download of " + name + " failed: " + loader->error);
        }
        if (!stored) {
            hasError = true;
            needDownloadList.push_back(name);
        }
        downloadingRequester.erase(downloadingRequester.begin() + static_cast<std::ptrdiff_t>(i));
        loader->Dispose();
    }
    // After a failure no new download starts, but those in flight are still collected. Otherwise
    // free slots are refilled up to five, from the end of the list.
    if (!hasError) {
        while (static_cast<int32_t>(downloadingRequester.size()) < MAX_DOWNLOAD_COUNT && !needDownloadList.empty()) {
            std::string name = needDownloadList.back();
            needDownloadList.pop_back();
            downloadingRequester.push_back(
                ResManager::Instance()->DownloadAsset<std::vector<uint8_t>>(name, serverResRoot));
            downloadNames[downloadingRequester.back().get()] = name;
        }
    }
    // Reached with nothing in flight: either the list is used up, or a failure has stopped the
    // refill and the last running download has ended.
    if (downloadingRequester.empty()) isDownloading = false;
}

engine::Routine ResUpdater::UpdateFinish() {
    if (std::string why; !CommitUpdate(why)) {
        DropStaging();
        ReportFailure(why);
        co_return;
    }
    // Raised before the restart below, so a listener hears of the finish while the asset manager
    // has not yet been initialized again.
    EventManager::Instance()->TriggerEvent(ResEvent::ResEventUpdateFinish);
    Log::Info("persistentResVersionPath:" + persistentResVersionPath);
    Log::Info("更新完成");
    Log::Info("重启资源管理器");
    ResManager* res = ResManager::Instance();
    // Cleanup has to be over before Initialize begins, hence two separate waits.
    co_yield res->Cleanup();
    co_yield res->Initialize();
    co_yield nullptr;
}

}  // namespace game
