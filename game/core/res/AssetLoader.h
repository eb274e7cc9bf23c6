#pragma once
// One asset load that waits on its bundle loader; it is done when that is.

#include <memory>
#include <string>

#include "game/core/res/AssetBundleLoader.h"
#include "game/core/res/BaseLoader.h"

namespace game {

class AssetLoader : public BaseLoader {
public:
    std::string assetName;
    std::shared_ptr<AssetBundleLoader> assetBundleLoader;

    static std::shared_ptr<AssetLoader> Get(const std::string& name, std::shared_ptr<AssetBundleLoader> bundleLoader);
    void Update() override;
    void Dispose() override;
};

}  // namespace game
