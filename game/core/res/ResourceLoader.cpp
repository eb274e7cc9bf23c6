/*
 * Turns a path into an extensionless resource request, polls it in Update and passes the finished
 * asset to ResManager once; Dispose then clears the loader and returns it to the pool that Get
 * takes from.
 */
#include "game/core/res/ResourceLoader.h"

#include "engine/assets/Resources.h"
#include "game/core/res/ResManager.h"

namespace game {

std::string ResourceLoader::WithoutExtension(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder name, so "ui.v2/Coin" comes back
    // unchanged.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1, dot - (slash == std::string::npos ? 0 : slash + 1));
    if (slash == std::string::npos) return file;
    return path.substr(0, slash) + "/" + file;
}

std::shared_ptr<ResourceLoader> ResourceLoader::Get(const std::string& path, const std::type_info& type) {
    auto l = LoaderPool<ResourceLoader>::Take();
    // A pooled loader may still carry an earlier load's values, so these are set anew before Start
    // reads assetPath.
    l->assetPath = path;
    l->type = &type;
    l->isDone = false;
    l->isUse = true;
    l->Start();
    return l;
}

void ResourceLoader::Start() { request = engine::Resources::LoadAsync(WithoutExtension(assetPath)); }

void ResourceLoader::Update() {
    BaseLoader::Update();
    if (isDone || !request || !request->isDone()) return;
    // Set before the hand-over, so later updates stop at the check above and the asset is
    // registered once.
    isDone = true;
    ResManager::Instance()->OnResourceLoaded(assetPath, type ? *type : typeid(void), request->asset);
}

void ResourceLoader::Dispose() {
    if (!isUse) return;
    assetPath.clear();
    type = nullptr;
    request.reset();
    BaseLoader::Dispose();
    LoaderPool<ResourceLoader>::Give(std::static_pointer_cast<ResourceLoader>(shared_from_this()));
}

std::shared_ptr<engine::Asset> ResourceLoader::GetSync(const std::string& path, const std::type_info&) {
    return engine::Resources::Load(WithoutExtension(path));
}

}  // namespace game
