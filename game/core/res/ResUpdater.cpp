#include "game/core/res/ResUpdater.h"

#include <algorithm>
#include <cctype>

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

void ResUpdater::ReportFailure(const std::string& why) {
    updateFailed = true;
    Log::Error("ResUpdater: the update failed: " + why);
    EventManager::Instance()->TriggerEvent(ResEvent::ResEventUpdateFailed);
}

engine::Routine ResUpdater::CheckUpdateOrDownloadGame() {
    updateFailed = false;
    co_yield InitLocalVersion();
    if (!updateFailed) {
        co_yield InitServerVersion();
        needDownloadGame = GameUtility::CompareVersion(clientAppVersion, serverAppVersion) > 0;
        needUpdateGame = serverResVersion > clientResVersion;
        if (needDownloadGame) co_yield DownloadGame();
        else if (needUpdateGame) co_yield CheckGameUpdate();
    }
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
    if (text) installed = ResVersion::Load(text->text, &why);
    if (!text || !why.empty()) {
        // Without it there is nothing to compare the server's files with.
        ReportFailure("the installed " + file + " cannot be read: " + why);
        co_return;
    }
    ResVersion inUse = installed;
    if (auto saved = GameUtility::SafeReadAllText(persistentResVersionPath); saved && !saved->empty()) {
        std::string savedError;
        ResVersion persistent = ResVersion::Load(*saved, &savedError);
        if (!savedError.empty()) {
            Log::Warn("文件已经损坏");
            Log::Warn("ResUpdater: " + persistentResVersionPath + ": " + savedError);
        } else if (persistent > installed) {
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
    if (!request->error.empty() || !text) {
        serverAppVersion = clientAppVersion;
        serverResVersion = clientResVersion;
        Log::Error("error:" + request->error);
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
    needDownloadList = clientResVersion.CheckUpdateItems(serverResVersion);
    std::vector<std::string> refused;
    for (const auto& name : needDownloadList)
        if (!ResVersion::IsSafeName(name)) refused.push_back("\"" + name + "\"");
    if (!refused.empty()) {
        // Each file lands in the bundle folder under its own name, never elsewhere.
        needDownloadList.clear();
        ReportFailure("the server's " + std::string(ResVersion::FileName) + " names files that are not plain file names: " +
                      JoinNames(refused));
        co_return;
    }
    if (needDownloadList.empty()) {
        Log::Info("无可下载资源");
        co_yield UpdateFinish();
        co_return;
    }
    co_yield StartUpdate();
    if (hasError || !needDownloadList.empty()) {
        ReportFailure(std::to_string(needDownloadList.size()) + " of " + std::to_string(downloadTotal) +
                      " files were not updated: " + JoinNames(needDownloadList));
        co_return;
    }
    co_yield UpdateFinish();
    co_yield nullptr;
}

engine::Routine ResUpdater::StartUpdate() {
    EventManager::Instance()->TriggerEvent(ResEvent::ResEventUpdateStart);
    downloadTotal = needDownloadList.size();
    isDownloading = true;
    hasError = false;
    downloadingRequester.clear();
    for (;;) {
        co_yield nullptr;
        double done = downloadTotal == 0 ? 1.0
                                         : 1.0 - static_cast<double>(needDownloadList.size()) /
                                                     static_cast<double>(downloadTotal);
        EventManager::Instance()->TriggerEvent(ResEvent::ResEventUpdateProgress, done);
        if (!isDownloading) break;
    }
    if (!needDownloadList.empty()) co_yield nullptr;
}

bool ResUpdater::StoreDownload(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!ResVersion::IsSafeName(name)) {
        Log::Error("ResUpdater: refused to store \"" + name + "\": not a plain file name");
        return false;
    }
    const ResVersion::ResItem* item = serverResVersion.Find(name);
    std::string md5 = Lower(Utils::GetMD5(std::string(bytes.begin(), bytes.end())));
    if (!item || item->md5 != md5) {
        Log::Error("ResUpdater: the download of " + name + " does not match the server's MD5 (" +
                   (item ? item->md5 : std::string("not listed")) + ", got " + md5 + "); nothing was replaced");
        return false;
    }
    Log::Info("更新文件:" + name);
    return GameUtility::SafeWriteAllBytes(AssetBundleUtility::GetPersistentAssetBundleDataPath(name), bytes);
}

void ResUpdater::Update() {
    if (!isDownloading) return;
    for (size_t i = downloadingRequester.size(); i-- > 0;) {
        auto loader = downloadingRequester[i];
        if (!loader->isDone) continue;
        const std::string name = loader->requestParams ? loader->requestParams->name() : std::string();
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
    if (!hasError) {
        while (static_cast<int32_t>(downloadingRequester.size()) < MAX_DOWNLOAD_COUNT && !needDownloadList.empty()) {
            std::string name = needDownloadList.back();
            needDownloadList.pop_back();
            downloadingRequester.push_back(
                ResManager::Instance()->DownloadAsset<std::vector<uint8_t>>(name, serverResRoot));
        }
    }
    if (downloadingRequester.empty()) isDownloading = false;
}

engine::Routine ResUpdater::UpdateFinish() {
    EventManager::Instance()->TriggerEvent(ResEvent::ResEventUpdateFinish);
    GameUtility::SafeWriteAllText(persistentResVersionPath, serverResVersion.ToString());
    Log::Info("persistentResVersionPath:" + persistentResVersionPath);
    Log::Info("更新完成");
    Log::Info("重启资源管理器");
    ResManager* res = ResManager::Instance();
    co_yield res->Cleanup();
    co_yield res->Initialize();
    co_yield nullptr;
}

}  // namespace game
