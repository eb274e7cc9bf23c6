/*
 * Turns types and assets into readable names and carries an index entry through its last step,
 * where the asset is stored, the entry marked loaded and each queued request answered.
 */
#include "game/core/res/ResInfo.h"

#include <cxxabi.h>

#include <cstdlib>

namespace game {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the pointer has to release it with free and
    // not with delete.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    return (status == 0 && raw) ? std::string(raw.get()) : std::string(type.name());
}

std::string AssetTypeName(const engine::Asset* asset) { return asset ? FullTypeName(typeid(*asset)) : std::string(); }

std::string AssetText(const engine::Asset* asset) {
    if (!asset) return {};
    return asset->name + " (" + AssetTypeName(asset) + ")";
}

void ResInfo::RunCallBack(const std::shared_ptr<engine::Asset>& with) {
    // Taken out first: a callback may ask for this entry again.
    auto chain = std::move(callBack);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before callbacks
    // can queue new requests on it.
    callBack.clear();
    for (auto& cb : chain)
        if (cb) cb(with);
}

void ResInfo::SetLoaded(std::shared_ptr<engine::Asset> loaded) {
    asset = std::move(loaded);
    // Set before the callbacks run, so that a get made inside one is answered at once and not
    // queued.
    status = ResStatus::Loaded;
    RunCallBack(asset);
}

const char* ResStatusName(ResInfo::ResStatus s) {
    switch (s) {
        case ResInfo::ResStatus::UnLoad: return "UnLoad";
        case ResInfo::ResStatus::Loading: return "Loading";
        case ResInfo::ResStatus::Loaded: return "Loaded";
    }
    return "UnLoad";
}

std::string ResInfo::ToString() const {
    const std::string p = Pattern;
    return assetBundle + p + assetPath + p + assetName + p + AssetText(asset.get()) + p + assetType + p +
           ResStatusName(status);
}

}  // namespace game
