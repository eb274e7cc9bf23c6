#pragma once
// The one place the game gets its assets from: by name or path over the
// asset index, from the built-in resources or from bundles with the bundles
// they need. Asynchronous gets take a callback that receives the asset (null
// when it cannot be had: not in the index, missing, or of another type):
//
//   ResManager::Instance()->GetAssetByName<engine::PrefabAsset>("NoticeDlg",
//       [](std::shared_ptr<engine::PrefabAsset> p) { ... });
//
// Initialize must have run (start-up does it); gets made before wait for it.
// When the index cannot be read, start-up fails with isInitializeFailed set
// and its reason in initializeError, and waiting gets answer null.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/core/MonoSingleton.h"
#include "game/core/MonoUtility.h"
#include "game/core/res/AssetBundleLoader.h"
#include "game/core/res/AssetBundleUtility.h"
#include "game/core/res/AssetLoader.h"
#include "game/core/res/RequestLoader.h"
#include "game/core/res/ResMap.h"
#include "game/core/res/ResourceLoader.h"

namespace game {

class ResManager : public MonoSingleton<ResManager> {
public:
    template <class T>
    using AssetCallBack = std::function<void(std::shared_ptr<T>)>;

    std::shared_ptr<ResMap> resMap = std::make_shared<ResMap>();
    std::shared_ptr<engine::AssetBundleManifest> manifest;
    std::vector<std::shared_ptr<AssetBundleLoader>> assetBundleLoaders;
    std::vector<std::shared_ptr<AssetLoader>> assetLoaders;
    std::vector<std::shared_ptr<ResourceLoader>> resourceLoaders;
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> assetBundleCache;
    std::vector<std::shared_ptr<RequestLoader>> requestLoaders;
    bool isInitialize = false;
    // The last Initialize could not read the asset index; the reason is logged.
    bool isInitializeFailed = false;
    std::string initializeError;

    // Fetches the manifest and the index bundles and parses the index.
    engine::Routine Initialize();
    // Unloads every cached bundle once no web, bundle or asset load is pending.
    engine::Routine Cleanup();

    // The per-frame pump of the loaders.
    void Update() override;

    // Asynchronous gets.
    template <class T>
    void GetAssetByName(const std::string& name, AssetCallBack<T> callBack) {
        GetAssetByName<T>(std::string(), name, std::move(callBack));
    }
    template <class T>
    void GetAssetByName(const std::string& bundle, const std::string& name, AssetCallBack<T> callBack) {
        WhenReady<T>(std::move(callBack), [bundle, name](ResManager* m) { return m->resMap->GetResInfoByName<T>(bundle, name); },
                     Described(bundle, name));
    }
    template <class T>
    void GetAssetByPath(const std::string& path, AssetCallBack<T> callBack) {
        GetAssetByPath<T>(std::string(), path, std::move(callBack));
    }
    template <class T>
    void GetAssetByPath(const std::string& bundle, const std::string& path, AssetCallBack<T> callBack) {
        WhenReady<T>(std::move(callBack), [bundle, path](ResManager* m) { return m->resMap->GetResInfoByPath<T>(bundle, path); },
                     Described(bundle, path));
    }
    template <class T>
    void GetAssetByInfo(std::shared_ptr<ResInfo> resInfo, AssetCallBack<T> callBack) {
        if (!callBack) {
            engine::Log::Error("ResManager: an asset get needs a callback (" + ResTypeName<T>() + ")");
            return;
        }
        auto wrapper = [callBack](std::shared_ptr<engine::Asset> a) { callBack(std::dynamic_pointer_cast<T>(a)); };
        GetAssetByInfo(std::move(resInfo), typeid(T), std::move(wrapper));
    }
    void GetAssetByInfo(std::shared_ptr<ResInfo> resInfo, const std::type_info& type, ResInfo::AssetCallback callBack);

    // Synchronous gets: the stored asset, never a load of a bundle entry.
    std::shared_ptr<engine::Asset> GetAssetByName(const std::string& bundle, const std::string& name,
                                                  const std::type_info& type);
    std::shared_ptr<engine::Asset> GetAssetByPath(const std::string& bundle, const std::string& path,
                                                  const std::type_info& type);
    // Without a bundle a loaded built-in entry is read again from the resources.
    std::shared_ptr<engine::Asset> GetAssetByName(const std::string& name, const std::type_info& type);
    std::shared_ptr<engine::Asset> GetAssetByPath(const std::string& path, const std::type_info& type);
    template <class T>
    std::shared_ptr<T> GetAssetByName(const std::string& name) {
        engine::Log::Info("GetAssetByName:" + ResTypeName<T>());
        return std::dynamic_pointer_cast<T>(GetAssetByName(name, typeid(T)));
    }
    template <class T>
    std::shared_ptr<T> GetAssetByName(const std::string& bundle, const std::string& name) {
        return std::dynamic_pointer_cast<T>(GetAssetByName(bundle, name, typeid(T)));
    }
    template <class T>
    std::shared_ptr<T> GetAssetByPath(const std::string& path) {
        return std::dynamic_pointer_cast<T>(GetAssetByPath(path, typeid(T)));
    }
    template <class T>
    std::shared_ptr<T> GetAssetByPath(const std::string& bundle, const std::string& path) {
        return std::dynamic_pointer_cast<T>(GetAssetByPath(bundle, path, typeid(T)));
    }

    // Registers an asset loaded elsewhere.
    void CacheAssetByPath(const std::string& path, std::shared_ptr<engine::Asset> asset) {
        CacheAssetByPath(std::string(), path, std::move(asset));
    }
    void CacheAssetByPath(const std::string& bundle, const std::string& path, std::shared_ptr<engine::Asset> asset);
    void CacheAssetByName(const std::string& name, std::shared_ptr<engine::Asset> asset) {
        CacheAssetByName(std::string(), name, std::move(asset));
    }
    void CacheAssetByName(const std::string& bundle, const std::string& name, std::shared_ptr<engine::Asset> asset);

    // Bundles.
    std::shared_ptr<RequestLoader> RequestAssetBundle(const std::string& name);
    std::shared_ptr<AssetBundleLoader> LoadAssetBundle(const std::string& name);
    void AddAssetsFromAssetBundle(const std::string& name);
    std::shared_ptr<engine::AssetBundle> GetAssetBundleCache(const std::string& name) const;

    // Files of the data folders and downloads; the caller reads and disposes the loader.
    std::shared_ptr<RequestLoader> RequestAsset(const std::string& filePath, bool streamingAssetsOnly,
                                                RequestLoader::ContentKind kind);
    std::shared_ptr<RequestLoader> DownloadAsset(const std::string& assetName, const std::string& urlRoot,
                                                 RequestLoader::ContentKind kind);
    template <class T>
    std::shared_ptr<RequestLoader> RequestAsset(const std::string& filePath, bool streamingAssetsOnly) {
        return RequestAsset(filePath, streamingAssetsOnly, RequestLoader::KindOf<T>());
    }
    template <class T>
    std::shared_ptr<RequestLoader> DownloadAsset(const std::string& assetName, const std::string& urlRoot) {
        return DownloadAsset(assetName, urlRoot, RequestLoader::KindOf<T>());
    }
    // The address DownloadAsset fetches.
    static std::string DownloadUrl(const std::string& assetName, const std::string& urlRoot);

    // Failures: the bundle could not be fetched (until it is asked for again).
    bool IsAssetBundleFailed(const std::string& name) const { return failedBundles.count(name) > 0; }
    void OnAssetBundleFailed(const std::string& bundle, const std::string& missing);
    void OnResourceLoaded(const std::string& path, const std::type_info& type, std::shared_ptr<engine::Asset> asset);
    // Answers every request waiting for the entry with null; a later request tries again.
    void FailEntry(const std::shared_ptr<ResInfo>& entry, const std::string& why);

private:
    // The name or path of a get, with its bundle when one is given.
    static std::string Described(const std::string& bundle, const std::string& key) {
        return bundle.empty() ? key : bundle + "/" + key;
    }
    // A get of what the index does not hold names it.
    template <class T>
    void GetListed(std::shared_ptr<ResInfo> entry, const std::string& what, AssetCallBack<T> callBack) {
        if (!entry && callBack) {
            engine::Log::Error("资源列表中找不到该资源: resInfo 为空: " + what);
            callBack(nullptr);
            return;
        }
        GetAssetByInfo<T>(std::move(entry), std::move(callBack));
    }
    template <class T, class Find>
    void WhenReady(AssetCallBack<T> callBack, Find find, std::string what) {
        if (isInitialize) {
            GetListed<T>(find(this), what, std::move(callBack));
            return;
        }
        engine::Ref<ResManager> self(this);
        MonoUtility::WaitUtil(this, [self] { return !self || self->isInitialize || self->isInitializeFailed; },
                              Action([self, callBack, find, what] {
                                  if (!self || !self->isInitialize) {
                                      engine::Log::Error("ResManager: the asset index is not available");
                                      if (callBack) callBack(nullptr);
                                      return;
                                  }
                                  self->GetListed<T>(find(self.get()), what, callBack);
                              }));
    }
    std::shared_ptr<engine::Asset> SyncGet(const std::shared_ptr<ResInfo>& entry, const std::type_info& type);
    void StartLoad(const std::shared_ptr<ResInfo>& entry, const std::type_info& type);
    void AddRequestLoader(const std::shared_ptr<RequestLoader>& loader);

    std::set<std::string> failedBundles;
};

}  // namespace game
