#pragma once
// Brings the bundles of the writable folder up to date with the bundle
// server named in <install>/AssetBundles/AssetBundleServerUrl.txt: every
// bundle file whose MD5 differs from the server's version is downloaded into
// a staging folder and checked against that MD5. Only when every file has
// passed do they replace the bundles in use, together with the server's
// version file, in one step (the writable bundle folder is swapped for a new
// one), and the asset manager restarts. An update that cannot be completed
// raises ResEventUpdateFailed instead and leaves the old set whole. A name
// with folders is fetched by its whole name and stored under its last piece.
// Nothing starts it on its own:
//
//   auto* u = ResUpdater::Instance();
//   u->StartCoroutine(u->CheckUpdateOrDownloadGame());  // removes its object when over

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/MonoSingleton.h"
#include "game/core/res/RequestLoader.h"
#include "game/core/res/ResVersion.h"

namespace game {

class ResUpdater : public MonoSingleton<ResUpdater> {
public:
    static constexpr const char* AppVersionFileName = "AppVersion.bytes";
    static constexpr int32_t MAX_DOWNLOAD_COUNT = 5;
    // Beside the writable "AssetBundles": downloads that passed their MD5 wait here.
    static constexpr const char* StagingFolderName = "AssetBundles.staging";

    std::string persistentResVersionPath;
    std::string clientAppVersion;
    ResVersion clientResVersion;
    std::string serverAppVersion;
    ResVersion serverResVersion;
    bool needDownloadGame = false;
    bool needUpdateGame = false;
    std::vector<std::string> needDownloadList;
    std::vector<std::shared_ptr<RequestLoader>> downloadingRequester;
    bool isDownloading = false;
    // A download of the current phase failed.
    bool hasError = false;
    std::string serverResRoot;
    // The last update could not be completed (ResEventUpdateFailed was raised).
    bool updateFailed = false;

    void Start() override;
    // The download pump.
    void Update() override;

    engine::Routine CheckUpdateOrDownloadGame();
    engine::Routine InitLocalVersion();
    engine::Routine InitServerVersion();
    engine::Routine DownloadServerAppVersion(std::string serverAppUrl);
    engine::Routine DownloadServerResVersion(std::string serverResUrl);
    engine::Routine DownloadGame();
    engine::Routine CheckGameUpdate();
    engine::Routine CheckIfNeededUpdate();
    engine::Routine StartUpdate();
    engine::Routine UpdateFinish();

private:
    void ReportFailure(const std::string& why);
    // Stages a finished download when it is what the server's version lists; false otherwise.
    bool StoreDownload(const std::string& name, const std::vector<uint8_t>& bytes);
    // Names the server's version lists that cannot be stored safely, each quoted; empty when all can.
    std::string RefusedNames() const;
    // The staged files and the server's version file replace the writable
    // bundle folder's in one step; on failure `why` says why and nothing changed.
    bool CommitUpdate(std::string& why);
    void DropStaging();
    std::map<const RequestLoader*, std::string> downloadNames;
    std::vector<std::string> stagedFiles;
    size_t downloadTotal = 0;
};

}  // namespace game
