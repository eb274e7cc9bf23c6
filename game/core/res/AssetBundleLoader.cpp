/*
 * Waits for a group of bundles by striking names off a list. Get lists the bundle and its
 * dependencies, and Update removes those found in the ResManager cache; an empty list means
 * success, a failed name ends the wait early. Get counts no user, so a holder must call AddUser
 * before its Release.
 */
#include "game/core/res/AssetBundleLoader.h"

#include "game/core/res/ResManager.h"

namespace game {

std::shared_ptr<AssetBundleLoader> AssetBundleLoader::Get(const std::string& name,
                                                          const std::vector<std::string>& dependNames) {
    auto l = LoaderPool<AssetBundleLoader>::Take();
    l->assetBundleName = name;
    l->dependencies.clear();
    l->dependencies.push_back(name);
    l->dependencies.insert(l->dependencies.end(), dependNames.begin(), dependNames.end());
    l->failed = false;
    l->users = 0;
    l->isDone = false;
    l->isUse = true;
    return l;
}

void AssetBundleLoader::Update() {
    if (isDone) return;
    ResManager* mgr = ResManager::Instance();
    std::string missing;
    // Walking from the back lets erase shift only entries already visited. When several bundles
    // failed, the one nearest the front is reported, so the bundle itself comes before its
    // dependencies.
    for (size_t i = dependencies.size(); i-- > 0;) {
        const std::string name = dependencies[i];
        auto bundle = mgr->GetAssetBundleCache(name);
        if (name == assetBundleName) assetBundle = bundle;
        if (bundle) dependencies.erase(dependencies.begin() + static_cast<std::ptrdiff_t>(i));
        else if (mgr->IsAssetBundleFailed(name)) missing = name;
    }
    if (!missing.empty()) {
        // Waiting longer would never end: the requests answer none instead.
        isDone = true;
        failed = true;
        mgr->OnAssetBundleFailed(assetBundleName, missing);
        return;
    }
    if (dependencies.empty()) {
        isDone = true;
        mgr->AddAssetsFromAssetBundle(assetBundleName);
    }
}

void AssetBundleLoader::Release() {
    if (--users <= 0) Dispose();
}

void AssetBundleLoader::Dispose() {
    // A loader already in the pool must not be queued twice, or two callers would share it.
    if (!isUse) return;
    isDone = false;
    isUse = false;
    failed = false;
    users = 0;
    dependencies.clear();
    assetBundle.reset();
    assetBundleName.clear();
    LoaderPool<AssetBundleLoader>::Give(std::static_pointer_cast<AssetBundleLoader>(shared_from_this()));
}

}  // namespace game
