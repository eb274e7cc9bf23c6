/*
 * Reads an atlas index into pages and named sprites, then answers lookups by name and turns pixel
 * rectangles into texture coordinates. Load checks everything in local containers and moves them
 * into the members last, so Find and UvOf meet either a complete atlas or an empty one. Find falls
 * back to a placeholder rather than failing, and UvOf accepts that result even when no page is
 * loaded.
 */
#include "engine/render/SpriteAtlas.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

bool SpriteAtlas::Load(const std::filesystem::path& indexFile, std::string& error) {
    // The old atlas goes first, so a failed load leaves none, and references from an earlier Find
    // no longer hold.
    mPages.clear();
    mSprites.clear();
    mMissing.clear();
    std::ifstream in(indexFile, std::ios::binary);
    if (!in) {
        error = indexFile.string() + ": cannot be read";
        return false;
    }
    // Names the place being read; the catch below puts it before the message, so a bad sprite is
    // reported by name.
    std::string where = indexFile.string();
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        std::vector<AtlasPage> pages;
        for (auto& p : j.at("pages")) {
            AtlasPage page;
            page.file = indexFile.parent_path() / p.at("file").get<std::string>();
            page.width = p.at("width").get<int32_t>();
            page.height = p.at("height").get<int32_t>();
            if (page.width <= 0 || page.height <= 0) throw std::runtime_error("a page has no size");
            pages.push_back(page);
        }
        if (pages.empty()) throw std::runtime_error("\"pages\" is empty");
        std::map<std::string, AtlasSprite> sprites;
        for (auto& [name, s] : j.at("sprites").items()) {
            where = indexFile.string() + ": sprite \"" + name + "\"";
            AtlasSprite a;
            a.page = s.at("page").get<int32_t>();
            auto& r = s.at("rect");
            a.x = r.at(0).get<int32_t>();
            a.y = r.at(1).get<int32_t>();
            a.width = r.at(2).get<int32_t>();
            a.height = r.at(3).get<int32_t>();
            if (s.contains("border")) {
                auto& b = s["border"];
                a.border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
            }
            // Must precede the lookup below, which indexes without a check.
            if (a.page < 0 || a.page >= static_cast<int32_t>(pages.size()))
                throw std::runtime_error("page " + std::to_string(a.page) + " is not in \"pages\"");
            const AtlasPage& pg = pages[static_cast<size_t>(a.page)];
            // Touching the edge is allowed: on a page 64 wide, x 60 with width 4 fits, width 5
            // throws.
            if (a.x < 0 || a.y < 0 || a.width <= 0 || a.height <= 0 || a.x + a.width > pg.width ||
                a.y + a.height > pg.height)
                throw std::runtime_error("\"rect\" lies outside its page");
            sprites[name] = a;
        }
        where = indexFile.string();
        for (const char* needed : {kWhite, kMissing})
            if (!sprites.count(needed)) throw std::runtime_error(std::string("no \"") + needed + "\" sprite");
        sprites[kMissing].placeholder = true;
        mPages = std::move(pages);
        mSprites = std::move(sprites);
        return true;
    } catch (const std::exception& e) {
        error = where + ": " + e.what();
        return false;
    }
}

const AtlasSprite& SpriteAtlas::Find(const std::string& name) const {
    auto it = mSprites.find(name.empty() ? std::string(kWhite) : name);
    if (it != mSprites.end()) return it->second;
    // The insert succeeds only the first time, which keeps repeated lookups from logging again.
    if (mMissing.insert(name).second)
        Log::Warn("SpriteAtlas: no sprite \"" + name + "\" in the art catalogue; drawn as a placeholder");
    auto ph = mSprites.find(kMissing);
    // The built-in fallback serves when no atlas is loaded.
    return ph != mSprites.end() ? ph->second : mFallback;
}

glm::vec4 SpriteAtlas::UvOf(const AtlasSprite& s) const {
    if (s.page < 0 || s.page >= pageCount()) return glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const AtlasPage& p = page(s.page);
    float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    // On a 128x64 page, a 32x16 sprite at (32, 16) gives (0.25, 0.25, 0.5, 0.5).
    return {static_cast<float>(s.x) / w, static_cast<float>(s.y) / h, static_cast<float>(s.x + s.width) / w,
            static_cast<float>(s.y + s.height) / h};
}

}  // namespace engine
