#pragma once
// Waits until a bundle and every bundle it needs are in the asset manager's
// cache, then fills the index with the bundle's assets. One loader serves all
// the asset loads of its bundle that are pending together; each of them holds
// it (AddUser) and lets go (Release), and the last one gives it back to the pool.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "game/core/res/BaseLoader.h"

namespace game {

// A bundle and the bundles it needs; nothing fills or reads it.
struct BundleDepandsInfo {
    std::string bundleName;
    std::vector<std::string> depands;
};

class AssetBundleLoader : public BaseLoader {
public:
    std::string assetBundleName;
    // The bundle itself, then its dependencies; names leave as their bundles arrive.
    std::vector<std::string> dependencies;
    std::shared_ptr<engine::AssetBundle> assetBundle;
    // Done without its bundle: it or one it needs could not be had.
    bool failed = false;

    static std::shared_ptr<AssetBundleLoader> Get(const std::string& name, const std::vector<std::string>& dependNames);
    void Update() override;
    void Dispose() override;

    void AddUser() { ++users; }
    // Lets go of the loader; the last user disposes it.
    void Release();
    int32_t Users() const { return users; }

private:
    int32_t users = 0;
};

}  // namespace game
