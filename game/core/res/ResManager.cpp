/*
 * Answers asset gets from index entries and runs the loads behind them. A get joins the callbacks
 * of its entry, and the first one starts either a resource load or a bundle load followed by an
 * asset load. Update drives the loader lists each frame and puts fetched bundles into
 * assetBundleCache, from which entries are filled. An entry leaves the Loading state through
 * SetLoaded or FailEntry, and both answer the waiting callbacks. Initialize has to finish first,
 * since the index and the dependency manifest themselves come from bundles.
 */
#include "game/core/res/ResManager.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "game/core/res/ResConfig.h"

namespace game {

ENGINE_REGISTER_CLASS(ResManager);

namespace {

// Advances a loader list from the last to the first and drops the done ones.
// Loaders that join the list meanwhile wait for the next frame.
template <class L, class OnDone>
void Pump(std::vector<std::shared_ptr<L>>& list, OnDone onDone) {
    // Walking backwards means that erasing at i only shifts loaders already visited: with three
    // loaders, dropping number 2 leaves 1 and 0 in place. Loaders appended meanwhile land behind
    // the walk.
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;
        // An own shared pointer, not a reference into the vector: Update or onDone may add loaders
        // and reallocate the list.
        auto loader = list[i];
        if (!loader->isUse) {
            // Released by its owner before the pump dropped it.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        loader->Update();
        if (!loader->isDone) continue;
        onDone(loader);
        // Searched again because Update and onDone may have changed the list, so i need not point
        // at this loader any more.
        auto it = std::find(list.begin(), list.end(), loader);
        if (it != list.end()) list.erase(it);
    }
}

}  // namespace

engine::Routine ResManager::Initialize() {
    resMap = std::make_shared<ResMap>();
    isInitializeFailed = false;
    initializeError.clear();

    const std::string manifestName = ResConfig::AssetBundlesFolderName;
    std::string manifestError;
    // A null request means the bundle is already cached, so there is nothing to wait for and the
    // cache lookup below succeeds directly.
    if (auto request = RequestAssetBundle(manifestName)) {
        co_yield request;
        // Copied before Dispose, because loaders are pooled and this one may then serve another
        // request.
        manifestError = request->error;
        request->Dispose();
    }
    manifest.reset();
    if (auto bundle = GetAssetBundleCache(manifestName))
        manifest = bundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
    if (!manifest)
        engine::Log::Error("ResManager: no bundle manifest at " + AssetBundleUtility::GetAssetBundleFileUrl(manifestName) +
                           (manifestError.empty() ? "" : ": " + manifestError) +
                           "; bundles load without their dependencies");

    const std::string mapBundle = ResMap::AssetBundleName();
    std::string mapError;
    if (auto request = RequestAssetBundle(mapBundle)) {
        co_yield request;
        mapError = request->error;
        request->Dispose();
    }
    std::shared_ptr<engine::TextAsset> text;
    if (auto bundle = GetAssetBundleCache(mapBundle)) {
        if (bundle->Contains(ResMap::FileName)) text = bundle->LoadAsset<engine::TextAsset>(ResMap::FileName);
        if (!text) mapError = "the bundle holds no text \"" + std::string(ResMap::FileName) + "\"";
    }
    if (!text) {
        // Besides reporting the failure, this flag releases the gets parked in WhenReady, which
        // poll for either flag and then answer null.
        isInitializeFailed = true;
        initializeError = "ResManager: the asset index \"" + std::string(ResMap::FileName) + "\" cannot be read from " +
                          AssetBundleUtility::GetAssetBundleFileUrl(mapBundle) +
                          (mapError.empty() ? "" : ": " + mapError);
        engine::Log::Error(initializeError);
        co_return;
    }
    // The local pointer keeps this map alive during parsing even if another Initialize replaces
    // resMap in the meantime.
    auto map = resMap;
    co_yield map->Initialize(text->text);
    // Set only after parsing has ended, because this flag lets synchronous gets and WhenReady
    // search the index.
    isInitialize = true;
}

engine::Routine ResManager::Cleanup() {
    co_yield nullptr;
    while (!requestLoaders.empty() || !assetBundleLoaders.empty() || !assetLoaders.empty()) co_yield nullptr;
    // Bundles are unloaded only after the three lists above have drained, as a pending load may
    // still read from one. Built-in resource loads are not waited for, since they are started from
    // a path alone and use no bundle.
    for (auto& [name, bundle] : assetBundleCache)
        if (bundle) bundle->Unload(false);
    assetBundleCache.clear();
    failedBundles.clear();
}

void ResManager::Update() {
    // Requests are pumped first, so a bundle that arrives now is already cached when the bundle
    // loaders and then the asset loaders run in the same frame. Requests of other content kinds
    // are left to the caller that holds the loader.
    Pump(requestLoaders, [this](const std::shared_ptr<RequestLoader>& l) {
        if (!l->requestParams || l->requestParams->type != RequestLoader::ContentKind::AssetBundle) return;
        const std::string requested = l->requestParams->name();
        auto bundle = l->GetAsset<engine::AssetBundle>();
        if (!bundle) {
            engine::Log::Error("ResManager: the bundle " + requested + " cannot be fetched from " +
                               l->requestParams->url + ": " + l->error);
            failedBundles.insert(requested);
            return;
        }
        // The key is the name the bundle itself carries, and a bundle already cached under it
        // stays. If "ui" was requested but the file holds "menu", the bundle is cached as "menu"
        // and "ui" is marked failed below, so IsAssetBundleFailed reports it.
        if (!assetBundleCache.count(bundle->name())) assetBundleCache[bundle->name()] = bundle;
        if (bundle->name() != requested) {
            engine::Log::Error("ResManager: the file " + l->requestParams->url + " holds the bundle \"" +
                               bundle->name() + "\", not \"" + requested + "\"");
            failedBundles.insert(requested);
        }
    });
    Pump(assetBundleLoaders, [](const std::shared_ptr<AssetBundleLoader>&) {});
    Pump(assetLoaders, [](const std::shared_ptr<AssetLoader>&) {});
    Pump(resourceLoaders, [](const std::shared_ptr<ResourceLoader>&) {});
}

void ResManager::GetAssetByInfo(std::shared_ptr<ResInfo> resInfo, const std::type_info& type,
                                ResInfo::AssetCallback callBack) {
    if (!resInfo) {
        engine::Log::Error("资源列表中找不到该资源: resInfo 为空");
        callBack(nullptr);
        return;
    }
    if (resInfo->status == ResInfo::ResStatus::Loaded) {
        callBack(resInfo->asset);
        return;
    }
    // Queued before StartLoad, which can fail the entry immediately and would then answer only the
    // callbacks already in the list.
    resInfo->callBack.push_back(std::move(callBack));
    if (resInfo->status == ResInfo::ResStatus::Loading) return;
    // Also set before StartLoad: an immediate failure puts the status back to UnLoad, and setting
    // Loading afterwards would leave the entry stuck with no load running.
    resInfo->status = ResInfo::ResStatus::Loading;
    StartLoad(resInfo, type);
}

void ResManager::StartLoad(const std::shared_ptr<ResInfo>& entry, const std::type_info& type) {
    if (entry->IsBuiltIn()) {
        resourceLoaders.push_back(ResourceLoader::Get(entry->assetPath, type));
        return;
    }
    if (entry->assetBundle.empty()) {
        FailEntry(entry, "ResManager: the entry \"" + entry->assetPath + "\" is stored in a bundle but names none");
        return;
    }
    // The asset loader is given the bundle loader it depends on, which may be shared with other
    // assets of the same bundle.
    auto bundleLoader = LoadAssetBundle(entry->assetBundle);
    assetLoaders.push_back(AssetLoader::Get(entry->assetName, bundleLoader));
}

void ResManager::FailEntry(const std::shared_ptr<ResInfo>& entry, const std::string& why) {
    engine::Log::Error(why);
    if (!entry) return;
    // Reset before the callbacks run, so that a callback asking for the entry again starts a new
    // load and does not queue behind one that has ended.
    entry->status = ResInfo::ResStatus::UnLoad;
    entry->RunCallBack(nullptr);
}

// Answers null before the index is ready, for an unknown entry and for one whose asset has not
// arrived yet.
std::shared_ptr<engine::Asset> ResManager::GetAssetByName(const std::string& bundle, const std::string& name,
                                                          const std::type_info& type) {
    if (!isInitialize) return nullptr;
    auto entry = resMap->GetResInfoByName(bundle, name, type);
    return entry ? entry->asset : nullptr;
}

std::shared_ptr<engine::Asset> ResManager::GetAssetByPath(const std::string& bundle, const std::string& path,
                                                          const std::type_info& type) {
    if (!isInitialize) return nullptr;
    auto entry = resMap->GetResInfoByPath(bundle, path, type);
    return entry ? entry->asset : nullptr;
}

std::shared_ptr<engine::Asset> ResManager::GetAssetByName(const std::string& name, const std::type_info& type) {
    if (!isInitialize) return nullptr;
    return SyncGet(resMap->GetResInfoByName(name, type), type);
}

std::shared_ptr<engine::Asset> ResManager::GetAssetByPath(const std::string& path, const std::type_info& type) {
    if (!isInitialize) return nullptr;
    return SyncGet(resMap->GetResInfoByPath(path, type), type);
}

// Serves only entries that already hold an asset, and never starts a first load. For a built-in
// entry the fresh read replaces the stored asset, and SetLoaded also answers any callbacks still
// waiting.
std::shared_ptr<engine::Asset> ResManager::SyncGet(const std::shared_ptr<ResInfo>& entry, const std::type_info& type) {
    if (!entry || !entry->asset) return nullptr;
    if (!entry->IsBuiltIn()) return entry->asset;
    entry->SetLoaded(ResourceLoader::GetSync(entry->assetPath, type));
    return entry->asset;
}

void ResManager::CacheAssetByPath(const std::string& bundle, const std::string& path,
                                  std::shared_ptr<engine::Asset> asset) {
    if (!asset) return;
    // The lookup uses the run-time type of the asset, not the type some request asked for;
    // OnResourceLoaded relies on this to detect a mismatch.
    const std::string typeName = AssetTypeName(asset.get());
    auto entry = resMap->FindByPathTyped(bundle, path, typeName);
    if (!entry) {
        entry = std::make_shared<ResInfo>();
        entry->assetBundle = bundle;
        entry->assetPath = path;
        entry->assetName = AssetText(asset.get());
        entry->assetType = typeName;
        resMap->AddResInfo(entry);
    }
    entry->SetLoaded(std::move(asset));
}

void ResManager::CacheAssetByName(const std::string& bundle, const std::string& name,
                                  std::shared_ptr<engine::Asset> asset) {
    auto entry = resMap->GetResInfoByName(bundle, name);
    if (!entry) {
        entry = std::make_shared<ResInfo>();
        entry->assetName = name;
        entry->assetBundle = bundle;
        // No path is known here, so the name fills both fields, and assetType stays empty.
        entry->assetPath = name;
        resMap->AddResInfo(entry);
    }
    entry->SetLoaded(std::move(asset));
}

// A loader listed twice would be updated twice in one frame.
void ResManager::AddRequestLoader(const std::shared_ptr<RequestLoader>& loader) {
    // A pooled loader taken again may still be listed from its last use.
    if (std::find(requestLoaders.begin(), requestLoaders.end(), loader) == requestLoaders.end())
        requestLoaders.push_back(loader);
}

std::shared_ptr<RequestLoader> ResManager::RequestAssetBundle(const std::string& name) {
    if (assetBundleCache.count(name)) return nullptr;
    // Clears the mark of an earlier failure, so that the new attempt is not reported as failed
    // before it has run.
    failedBundles.erase(name);
    const std::string url = AssetBundleUtility::GetAssetBundleFileUrl(name);
    // Running requests are shared by address: when two bundles both need "common", the second call
    // gets the loader of the first and the file is fetched once.
    for (auto& l : requestLoaders)
        if (l->requestParams && l->requestParams->url == url) return l;
    auto loader = RequestLoader::Get(RequestLoader::RequestParams{url, RequestLoader::ContentKind::AssetBundle});
    AddRequestLoader(loader);
    return loader;
}

std::shared_ptr<AssetBundleLoader> ResManager::LoadAssetBundle(const std::string& name) {
    for (auto& l : assetBundleLoaders)
        if (l->assetBundleName == name) return l;
    std::vector<std::string> dependencies;
    if (manifest) {
        for (auto& d : manifest->GetAllDependencies(name)) {
            // A bundle listed as its own dependency would otherwise be waiting for itself.
            if (d.empty() || d == name) continue;
            dependencies.push_back(d);
            // The returned loader can be ignored, because requestLoaders keeps it alive and Update
            // caches the bundle when it arrives.
            RequestAssetBundle(d);
        }
    }
    auto loader = AssetBundleLoader::Get(name, dependencies);
    // Requested before the new bundle loader is listed, so an old failure mark of this bundle is
    // gone by the time that loader is first pumped.
    RequestAssetBundle(name);
    assetBundleLoaders.push_back(loader);
    return loader;
}

void ResManager::AddAssetsFromAssetBundle(const std::string& name) {
    auto it = assetBundleCache.find(name);
    if (it == assetBundleCache.end() || !it->second) return;
    // An own pointer keeps the bundle alive through the loop, whatever the callbacks run by
    // SetLoaded do to the cache.
    auto bundle = it->second;
    for (const auto& assetPath : bundle->GetAllAssetNames()) {
        auto entry = resMap->GetResInfoByPath(name, assetPath);
        auto asset = bundle->LoadAsset(assetPath);
        if (!asset) {
            // Only an entry with requests in flight is failed; one that is loaded or was never
            // asked for keeps its state.
            if (entry && entry->status == ResInfo::ResStatus::Loading)
                FailEntry(entry, "ResManager: the asset " + assetPath + " of bundle " + name + " cannot be loaded");
            continue;
        }
        if (!entry) {
            entry = std::make_shared<ResInfo>();
            entry->assetBundle = name;
            entry->assetPath = assetPath;
            entry->assetName = asset->name;
            resMap->AddResInfo(entry);
        }
        entry->SetLoaded(std::move(asset));
    }
    // Entries of this bundle that it does not hold would wait for ever.
    for (size_t i = 0; i < resMap->resInfos.size(); ++i) {
        // Index access and a copied pointer are needed because FailEntry runs callbacks, which may
        // add entries and reallocate resInfos.
        auto entry = resMap->resInfos[i];
        if (entry->assetBundle == name && !entry->IsBuiltIn() && entry->status == ResInfo::ResStatus::Loading)
            FailEntry(entry, "ResManager: the bundle " + name + " holds no asset \"" + entry->assetPath + "\"");
    }
}

void ResManager::OnAssetBundleFailed(const std::string& bundle, const std::string& missing) {
    std::string why = "ResManager: the bundle " + bundle + " cannot be loaded";
    // The two names are equal when the bundle itself could not be fetched. With bundle "dlg" and
    // missing "common", the reason says that dlg needs common.
    if (missing != bundle) why += ": it needs " + missing + ", which cannot be fetched";
    for (size_t i = 0; i < resMap->resInfos.size(); ++i) {
        auto entry = resMap->resInfos[i];
        if (entry->assetBundle == bundle && !entry->IsBuiltIn() && entry->status == ResInfo::ResStatus::Loading)
            FailEntry(entry, why + " (asset \"" + entry->assetPath + "\")");
    }
}

void ResManager::OnResourceLoaded(const std::string& path, const std::type_info& type,
                                  std::shared_ptr<engine::Asset> asset) {
    // Files the asset under its run-time type with an empty bundle name, which answers the
    // requests waiting on that entry.
    if (asset) CacheAssetByPath(path, asset);
    // An entry of the requested type that is still Loading was not answered by the caching above:
    // either nothing was found or the asset has another type. If a sprite was asked for and a text
    // asset came, the text is cached and the sprite requests get null.
    auto entry = resMap->GetResInfoByPath(path, type);
    if (entry && entry->status == ResInfo::ResStatus::Loading)
        FailEntry(entry, "ResManager: the resource \"" + path + "\" " +
                             (asset ? "is a " + AssetTypeName(asset.get()) + ", not a " + FullTypeName(type)
                                    : "does not exist"));
}

std::shared_ptr<engine::AssetBundle> ResManager::GetAssetBundleCache(const std::string& name) const {
    auto it = assetBundleCache.find(name);
    return it == assetBundleCache.end() ? nullptr : it->second;
}

std::shared_ptr<RequestLoader> ResManager::RequestAsset(const std::string& filePath, bool streamingAssetsOnly,
                                                        RequestLoader::ContentKind kind) {
    std::string url = streamingAssetsOnly ? AssetBundleUtility::GetStreamingFilePath(filePath)
                                          : AssetBundleUtility::GetFileUrl(filePath);
    // Unlike RequestAssetBundle, no running request is reused here: the caller disposes of the
    // loader, which would take it away from anyone sharing it.
    auto loader = RequestLoader::Get(RequestLoader::RequestParams{url, kind});
    AddRequestLoader(loader);
    return loader;
}

std::string ResManager::DownloadUrl(const std::string& assetName, const std::string& urlRoot) {
    // Without a root the asset name is taken as the complete address; this return also keeps
    // back() below from being called on an empty string.
    if (urlRoot.empty()) return assetName;
    // Exactly one slash is added when the root lacks it: "root" and "root/" with "a.txt" both give
    // "root/a.txt".
    return urlRoot + (urlRoot.back() == '/' ? "" : "/") + assetName;
}

std::shared_ptr<RequestLoader> ResManager::DownloadAsset(const std::string& assetName, const std::string& urlRoot,
                                                         RequestLoader::ContentKind kind) {
    auto loader = RequestLoader::Get(RequestLoader::RequestParams{DownloadUrl(assetName, urlRoot), kind});
    AddRequestLoader(loader);
    return loader;
}

}  // namespace game
