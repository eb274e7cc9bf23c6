#pragma once
// Fetches one file: a local path or "file://" address (the data folders), or
// an http(s) address (the bundle server). What it keeps depends on the kind
// of content asked for; asset bundles are read from local files only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "game/core/res/BaseLoader.h"

namespace engine {
class WebRequest;
}

namespace game {

class RequestLoader : public BaseLoader {
public:
    enum class ContentKind : int32_t { AssetBundle, AudioClip, Texture, Text, ByteArray, TextAsset, Other };

    struct RequestParams {
        std::string url;
        ContentKind type = ContentKind::Other;
        // The last non-empty piece of the address cut at "\" and "/"; the whole
        // address when there is none.
        std::string name() const;
    };

    using Content = std::variant<std::monostate, std::shared_ptr<engine::AssetBundle>, std::shared_ptr<engine::Asset>,
                                 std::string, std::vector<uint8_t>>;

    std::optional<RequestParams> requestParams;
    std::string error;

    RequestLoader();
    ~RequestLoader() override;

    static std::shared_ptr<RequestLoader> Get(std::optional<RequestParams> params);
    void Start();
    void Update() override;
    void Dispose() override;

    const Content& GetAsset() const { return asset; }
    // The content as a T: an engine::AssetBundle or an asset kind (a shared
    // pointer, null when it is not one), std::string or std::vector<uint8_t>
    // (an optional, empty when it is not one).
    template <class T>
    auto GetAsset() const {
        if constexpr (std::is_same_v<T, engine::AssetBundle>) {
            auto* b = std::get_if<std::shared_ptr<engine::AssetBundle>>(&asset);
            return b ? *b : std::shared_ptr<engine::AssetBundle>();
        } else if constexpr (std::is_base_of_v<engine::Asset, T>) {
            auto* a = std::get_if<std::shared_ptr<engine::Asset>>(&asset);
            return a ? std::dynamic_pointer_cast<T>(*a) : std::shared_ptr<T>();
        } else {
            auto* v = std::get_if<T>(&asset);
            return v ? std::optional<T>(*v) : std::optional<T>();
        }
    }
    const std::optional<RequestParams>& GetParams() const { return requestParams; }

    // The content kind for a C++ type.
    template <class T>
    static constexpr ContentKind KindOf() {
        if constexpr (std::is_same_v<T, engine::AssetBundle>) return ContentKind::AssetBundle;
        else if constexpr (std::is_same_v<T, engine::AudioClipAsset>) return ContentKind::AudioClip;
        else if constexpr (std::is_same_v<T, engine::SpriteAsset>) return ContentKind::Texture;
        else if constexpr (std::is_same_v<T, std::string>) return ContentKind::Text;
        else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) return ContentKind::ByteArray;
        else if constexpr (std::is_same_v<T, engine::TextAsset>) return ContentKind::TextAsset;
        else return ContentKind::Other;
    }

private:
    void Finish(const std::string& body);
    void Fail(std::string why);

    std::shared_ptr<engine::FileRequest> fileRequest;
    std::unique_ptr<engine::WebRequest> webRequest;
    Content asset;
};

}  // namespace game
