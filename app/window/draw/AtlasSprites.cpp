/*
 * Answers sprite lookups from a loaded atlas index and reads page pictures from disk when first
 * asked for. Load comes first; until it succeeds, Find has nothing to return.
 */
#include "app/window/draw/AtlasSprites.h"

#include "engine/core/Log.h"

namespace app::window {

bool AtlasSprites::Load(const std::filesystem::path& indexFile, std::string& error) {
    // Frees the cached pictures, so page pointers handed out earlier are invalid after a Load.
    mPages.clear();
    return mAtlas.Load(indexFile, error);
}

std::optional<SpriteRegion> AtlasSprites::Find(const std::string& spritePath) {
    if (!mAtlas.loaded()) return std::nullopt;
    const engine::AtlasSprite& s = mAtlas.Find(spritePath);
    const glm::vec4 uv = mAtlas.UvOf(s);
    SpriteRegion r;
    r.page = s.page;
    r.uvMin = {uv.x, uv.y};
    r.uvMax = {uv.z, uv.w};
    r.size = {static_cast<float>(s.width), static_cast<float>(s.height)};
    r.border = s.border;
    return r;
}

const Pixels* AtlasSprites::Page(int32_t page) {
    if (auto it = mPages.find(page); it != mPages.end()) return it->second.empty() ? nullptr : &it->second;
    // The empty slot goes in before the checks, so a bad page number or failed read is remembered
    // and neither retried nor logged again. Map entries do not move, so returned pointers survive
    // later insertions.
    Pixels& slot = mPages[page];
    if (page < 0 || page >= mAtlas.pageCount()) return nullptr;
    std::string error;
    if (auto p = ReadPng(mAtlas.page(page).file, error)) slot = std::move(*p);
    else engine::Log::Error("station window: atlas page " + error);
    return slot.empty() ? nullptr : &slot;
}

}  // namespace app::window
