#pragma once
// Loads one asset from the built-in resources, asynchronously, and registers
// it with the asset manager.

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/assets/AssetBundle.h"
#include "game/core/res/BaseLoader.h"

namespace game {

class ResourceLoader : public BaseLoader {
public:
    std::string assetPath;
    const std::type_info* type = nullptr;

    static std::shared_ptr<ResourceLoader> Get(const std::string& path, const std::type_info& type);
    void Start();
    void Update() override;
    void Dispose() override;

    // Synchronous; none when missing.
    static std::shared_ptr<engine::Asset> GetSync(const std::string& path, const std::type_info& type);
    template <class T>
    static std::shared_ptr<T> GetSync(const std::string& path) {
        return std::dynamic_pointer_cast<T>(GetSync(path, typeid(T)));
    }

    // A path without its extension: "UI/Icons/Coin.png" -> "UI/Icons/Coin".
    static std::string WithoutExtension(const std::string& path);

private:
    std::shared_ptr<engine::ResourceRequest> request;
};

}  // namespace game
