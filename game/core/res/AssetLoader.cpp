/*
 * Ties one asset load to the shared loader of its bundle. Get registers as a user of that loader,
 * and the registration is given up exactly once: in Update when the bundle loader is done, or in
 * Dispose if that comes first.
 */
#include "game/core/res/AssetLoader.h"

namespace game {

std::shared_ptr<AssetLoader> AssetLoader::Get(const std::string& name,
                                              std::shared_ptr<AssetBundleLoader> bundleLoader) {
    auto l = LoaderPool<AssetLoader>::Take();
    l->assetName = name;
    l->assetBundleLoader = std::move(bundleLoader);
    if (l->assetBundleLoader) l->assetBundleLoader->AddUser();
    l->isUse = true;
    l->isDone = false;
    return l;
}

void AssetLoader::Update() {
    if (isDone || !assetBundleLoader) return;
    // The flag is copied before Release, because the last Release disposes the bundle loader and
    // sets its isDone back to false.
    isDone = assetBundleLoader->isDone;
    if (isDone) {
        auto bundleLoader = std::move(assetBundleLoader);
        assetBundleLoader.reset();
        bundleLoader->Release();
    }
}

void AssetLoader::Dispose() {
    if (!isUse) return;
    assetName.clear();
    if (assetBundleLoader) {
        auto bundleLoader = std::move(assetBundleLoader);
        assetBundleLoader.reset();
        bundleLoader->Release();
    }
    isUse = false;
    isDone = false;
    LoaderPool<AssetLoader>::Give(std::static_pointer_cast<AssetLoader>(shared_from_this()));
}

}  // namespace game
