#pragma once
// The sprite source of the shipped art: the atlas index and pages that the
// build draws into the install folder (Art/atlas.json and its PNG pages).
// A name the catalogue lacks draws the atlas's placeholder, logged once.

#include <filesystem>
#include <map>
#include <string>

#include "app/window/draw/SpriteSource.h"
#include "engine/render/SpriteAtlas.h"

namespace app::window {

class AtlasSprites : public SpriteSource {
public:
    // The index under an install folder.
    static std::filesystem::path IndexIn(const std::filesystem::path& installDir) { return engine::SpriteAtlas::IndexIn(installDir); }
    bool Load(const std::filesystem::path& indexFile, std::string& error);

    std::optional<SpriteRegion> Find(const std::string& spritePath) override;
    const Pixels* Page(int32_t page) override;
    const engine::SpriteAtlas& atlas() const { return mAtlas; }

private:
    engine::SpriteAtlas mAtlas;
    std::map<int32_t, Pixels> mPages;
};

}  // namespace app::window
