#pragma once
// One entry of the asset index: where an asset lives, and (once loaded) the
// asset itself with the callbacks of the requests that wait for it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/Asset.h"

namespace game {

// The full name of a type, namespaces included ("engine::TextAsset"): the
// index's type field and the typed lookups both use it.
std::string FullTypeName(const std::type_info& type);
template <class T>
const std::string& ResTypeName() {
    static const std::string name = FullTypeName(typeid(T));
    return name;
}
// The full name of an asset's own run-time type; empty for none.
std::string AssetTypeName(const engine::Asset* asset);
// An asset's text form: "name (type)", empty for none.
std::string AssetText(const engine::Asset* asset);

class ResInfo {
public:
    enum class ResStatus : int32_t { UnLoad = 0, Loading = 1, Loaded = 2 };
    enum class ResType : int32_t { Resources = 0, Streaming = 1 };
    using AssetCallback = std::function<void(std::shared_ptr<engine::Asset>)>;

    // The field separator of the index file.
    static constexpr const char* Pattern = "|*|";

    std::string assetBundle;  // empty for a built-in resource
    std::string assetPath;
    std::string assetName;
    std::string assetType;
    std::shared_ptr<engine::Asset> asset;
    ResStatus status = ResStatus::UnLoad;
    ResType resType = ResType::Streaming;
    // The requests waiting for this entry, in request order.
    std::vector<AssetCallback> callBack;

    // Stores the asset, marks the entry loaded and runs the waiting callbacks once.
    void SetLoaded(std::shared_ptr<engine::Asset> loaded);
    // Runs the waiting callbacks once with `with` and forgets them.
    void RunCallBack(const std::shared_ptr<engine::Asset>& with);

    bool IsBuiltIn() const { return resType == ResType::Resources; }

    std::string ToString() const;
};

const char* ResStatusName(ResInfo::ResStatus s);

}  // namespace game
