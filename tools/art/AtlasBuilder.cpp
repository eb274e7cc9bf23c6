/*
 * Rasterizes the catalogue's sprites together with two built-in entries, packs them into square
 * pages and writes the pages and their index to disk. PackAtlas fills one fresh page at a time and
 * carries over what did not fit, until nothing is left. Each placed sprite gets an index entry
 * under its name, with its page number, pixel rectangle and border. WriteAtlas reads the page file
 * names back from that index, so the index's page list and the pixel pages must stay in the same
 * order.
 */
#include "tools/art/AtlasBuilder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <stb_image_write.h>
#include <stb_rect_pack.h>

#include "engine/render/SpriteAtlas.h"

namespace tools {

namespace {

// Added once to each packed width and height. Half of it lies on each side of the sprite, which is
// just the room Place needs for its one repeated pixel.
constexpr int32_t kPad = 2;

struct Item {
    std::string name;
    Pixels pixels;
    glm::ivec4 slice{0};
};

// Copies the sprite in with its border pixels repeated one pixel outwards.
void Place(Pixels& page, const Pixels& sprite, int32_t x0, int32_t y0) {
    for (int32_t y = -1; y <= sprite.height; ++y)
        for (int32_t x = -1; x <= sprite.width; ++x) {
            int32_t px = x0 + x, py = y0 + y;
            if (px < 0 || py < 0 || px >= page.width || py >= page.height) continue;
            // Clamping makes x = -1 read column 0 and x = width read the last column, and the
            // corners follow from both. The sprite must be at least 1x1 for the clamp range to be
            // valid.
            const uint8_t* src = sprite.at(std::clamp(x, 0, sprite.width - 1), std::clamp(y, 0, sprite.height - 1));
            std::copy(src, src + 4, page.at(px, py));
        }
}

}  // namespace

PackedAtlas PackAtlas(const ArtCatalogue& catalogue, const LabelFont* font, int32_t pageSize) {
    std::vector<Item> items;
    items.push_back({engine::SpriteAtlas::kWhite, WhiteSquare(), {}});
    items.push_back({engine::SpriteAtlas::kMissing, MissingPlaceholder(), {}});
    for (const SpriteSpec& s : catalogue.sprites) {
        // The padding counts too: on a 1024 page the longest side allowed is 1022. This also
        // ensures that any sprite left over fits an empty page later.
        if (s.width + kPad > pageSize || s.height + kPad > pageSize)
            throw std::runtime_error("sprite \"" + s.name + "\": larger than an atlas page");
        items.push_back({s.name, RasterizeSprite(s, font), s.slice});
    }

    PackedAtlas out;
    out.index = {{"pages", nlohmann::json::array()}, {"sprites", nlohmann::json::object()}};
    std::vector<size_t> todo(items.size());
    for (size_t i = 0; i < todo.size(); ++i) todo[i] = i;
    while (!todo.empty()) {
        std::vector<stbrp_rect> rects(todo.size());
        for (size_t i = 0; i < todo.size(); ++i) {
            rects[i].id = static_cast<int>(i);
            rects[i].w = items[todo[i]].pixels.width + kPad;
            rects[i].h = items[todo[i]].pixels.height + kPad;
        }
        // One node per pixel of page width lets stb_rect_pack work without rounding widths up.
        std::vector<stbrp_node> nodes(static_cast<size_t>(pageSize));
        stbrp_context ctx;
        stbrp_init_target(&ctx, pageSize, pageSize, nodes.data(), static_cast<int>(nodes.size()));
        stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()));
        const int32_t pageNo = static_cast<int32_t>(out.pages.size());
        Pixels page(pageSize, pageSize);
        std::vector<size_t> left;
        bool any = false;
        for (const stbrp_rect& r : rects) {
            const Item& item = items[todo[static_cast<size_t>(r.id)]];
            if (!r.was_packed) {
                left.push_back(todo[static_cast<size_t>(r.id)]);
                continue;
            }
            any = true;
            // A rectangle packed at 0 puts its sprite at 1, and column 0 takes the repeated edge.
            // The index stores this inner rectangle, without the border.
            const int32_t x = r.x + kPad / 2, y = r.y + kPad / 2;
            Place(page, item.pixels, x, y);
            out.index["sprites"][item.name] = {
                {"page", pageNo},
                {"rect", {x, y, item.pixels.width, item.pixels.height}},
                {"border", {item.slice.x, item.slice.y, item.slice.z, item.slice.w}}};
        }
        if (!any) throw std::runtime_error("the atlas packer placed nothing on a fresh page");
        out.index["pages"].push_back(
            {{"file", "atlas_" + std::to_string(pageNo) + ".png"}, {"width", pageSize}, {"height", pageSize}});
        out.pages.push_back(std::move(page));
        todo = std::move(left);
    }
    return out;
}

bool WriteAtlas(const PackedAtlas& atlas, const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code is tested rather than the result, because create_directories also returns
    // false when the folder already exists.
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    for (size_t i = 0; i < atlas.pages.size(); ++i) {
        const Pixels& p = atlas.pages[i];
        const auto file = folder / atlas.index["pages"][i]["file"].get<std::string>();
        if (!stbi_write_png(file.string().c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
            error = file.string() + ": the PNG cannot be written";
            return false;
        }
    }
    const auto indexFile = folder / "atlas.json";
    std::ofstream out(indexFile, std::ios::binary | std::ios::trunc);
    out << atlas.index.dump(1) << '\n';
    // A failed open leaves the stream in a failed state and the write does nothing, so this test
    // catches that as well.
    if (!out) {
        error = indexFile.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace tools
