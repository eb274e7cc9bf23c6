/*
 * Exercises the art tools end to end on small inputs written in place: JSON catalogues become
 * sprite specs, specs become pixels, pixels are packed into atlas pages, and mesh recipes become
 * triangle meshes. The atlas goes out through the tool's writer and comes back through the
 * engine's own reader, so both sides of the file format must agree. The last test builds a
 * miniature data folder, gathers the sprite and mesh names it asks for and compares them with the
 * names on hand. Malformed input has to raise a std::runtime_error, or a report line for
 * unreadable data, whose text points at the culprit. Tests that write files work in a temporary
 * folder of their own and remove it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "tools/art/ArtCheck.h"
#include "tools/art/ArtMeshes.h"
#include "tools/art/AtlasBuilder.h"

using namespace tools;
using nlohmann::json;

namespace {

// The tag keeps the tests' folders apart. Clearing the folder first matters because a run that
// stopped early leaves its files behind, and the same seed gives the same path again.
std::filesystem::path TempDir(const std::string& tag) {
    auto d = std::filesystem::temp_directory_path() /
             ("station-art-" + tag + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// Copies the four channel bytes out in red, green, blue, alpha order, so that a whole pixel can be
// compared in one expectation.
glm::u8vec4 PixelAt(const Pixels& p, int32_t x, int32_t y) {
    const uint8_t* px = p.at(x, y);
    return {px[0], px[1], px[2], px[3]};
}

// The sprite z/b sets only fill and slice itself; shape, size and label must come from the badge
// style. It is written first but comes second in the result, since the list is ordered by name.
TEST(ArtCatalogueTest, SpritesTakeTheirStyleAndOverrideIt) {
    ArtCatalogue cat = ParseCatalogue(json::parse(R"({
        "styles": {"badge": {"shape": "circle", "size": [32, 32], "fill": "#FF0000", "label": "A"}},
        "sprites": {"z/b": {"style": "badge", "fill": "#00FF0080", "slice": [1, 2, 3, 4]},
                    "a/plain": {"shape": "rect", "size": [4, 2], "fill": "#FFFFFF"}}})"));
    ASSERT_EQ(cat.sprites.size(), 2u);
    EXPECT_EQ(cat.sprites[0].name, "a/plain");  // name order
    const SpriteSpec& b = cat.sprites[1];
    EXPECT_EQ(b.shape, SpriteShape::Circle);
    EXPECT_EQ(b.width, 32);
    EXPECT_EQ(b.label, "A");
    EXPECT_FLOAT_EQ(b.fill.g, 1.0f);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(b.fill.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(b.slice, glm::ivec4(1, 2, 3, 4));
    // Has matches a whole name, so the leading part "z" of "z/b" is not found.
    EXPECT_TRUE(cat.Has("z/b"));
    EXPECT_FALSE(cat.Has("z"));
}

// Each case is a sprites object with one fault, paired with text that the error message must
// contain. The text covers both the sprite and the offending key, so an author can find the place
// from the message alone.
TEST(ArtCatalogueTest, FaultsNameTheSpriteAndTheKey) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"s": {"shape": "blob", "size": [4, 4], "fill": "#FFFFFF"}})", "sprite \"s\": \"shape\" \"blob\""},
        {R"({"s": {"shape": "rect", "size": [4, 4], "fill": "red"}})", "sprite \"s\": \"fill\""},
        {R"({"s": {"shape": "rect", "size": [4, 4]}})", "sprite \"s\": no \"fill\""},
        {R"({"s": {"shape": "rect", "size": [0, 4], "fill": "#FFFFFF"}})", "sprite \"s\": \"size\""},
        {R"({"s": {"shape": "rect", "size": [4, 4], "fill": "#FFFFFF", "slice": 3}})", "sprite \"s\": \"slice\""},
        {R"({"s": {"shape": "rect", "size": [4, 4], "fill": "#FFFFFF", "colour": "#000000"}})",
         "sprite \"s\": unknown key \"colour\""},
        {R"({"s": {"style": "nope"}})", "sprite \"s\": no style \"nope\""},
        {R"({"__white": {"shape": "rect", "size": [4, 4], "fill": "#FFFFFF"}})", "reserved"},
    };
    for (const auto& [sprites, expected] : cases) {
        try {
            // The inner json::parse must succeed, because the faults lie in the meaning of the
            // catalogue and not in its syntax. The library's own exceptions do not derive from
            // std::runtime_error, so one that escaped ParseCatalogue would miss the handler below
            // and fail the test.
            ParseCatalogue(json{{"sprites", json::parse(sprites)}});
            ADD_FAILURE() << sprites;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(SpriteRasterTest, ShapesFillInsideAndLeaveTheOutsideClear) {
    // One spec is reused for three shapes, so a field set for an earlier shape stays in force
    // until it is overwritten. The null font passed to RasterizeSprite is enough as no label is
    // set.
    SpriteSpec s;
    s.name = "disc";
    s.shape = SpriteShape::Circle;
    s.width = s.height = 32;
    s.fill = s.fill2 = {1, 0, 0, 1};
    s.edge = {0, 0, 1, 1};
    s.edgeWidth = 3;
    Pixels p = RasterizeSprite(s, nullptr);
    EXPECT_EQ(PixelAt(p, 16, 16), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(p, 0, 0).a, 0);          // outside the disc
    // The middle of pixel (1, 16) lies about 14.5 from the centre (16, 16). With a radius of 16
    // and an outline 3 wide, the blue band runs from 13 to 16 and covers it fully, hence the exact
    // colour.
    EXPECT_EQ(PixelAt(p, 1, 16), glm::u8vec4(0, 0, 255, 255));  // on the outline

    s.shape = SpriteShape::Rect;
    s.edgeWidth = 0;
    // With two different fills the colour runs down the sprite, and the first and last rows must
    // hold the end colours exactly, not a near blend.
    s.fill2 = {0, 0, 1, 1};  // red at the top, blue at the bottom
    p = RasterizeSprite(s, nullptr);
    EXPECT_EQ(PixelAt(p, 0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(p, 31, 31), glm::u8vec4(0, 0, 255, 255));

    s.shape = SpriteShape::Ring;
    s.thickness = 4;
    p = RasterizeSprite(s, nullptr);
    EXPECT_EQ(PixelAt(p, 16, 16).a, 0);  // the hole
    // A ring 4 thick spans radii 12 to 16. Pixel (2, 16) has its middle about 13.5 out, well
    // inside the band, so its alpha is full; only alpha is compared as the gradient still colours
    // the ring.
    EXPECT_EQ(PixelAt(p, 2, 16).a, 255);
}

TEST(SpriteRasterTest, LabelsAreDrawnInTheFontAndAMissingGlyphIsAnError) {
    // The font is looked up on the machine that runs the test, so its absence skips the test
    // instead of failing it.
    if (!std::filesystem::exists(STATION_ART_FONT)) GTEST_SKIP() << "no label font at " << STATION_ART_FONT;
    LabelFont font(STATION_ART_FONT);
    SpriteSpec s;
    s.name = "lab";
    s.shape = SpriteShape::Rect;
    s.width = s.height = 48;
    s.fill = s.fill2 = {1, 1, 1, 1};
    s.ink = {0, 0, 0, 1};
    s.label = "科";
    Pixels p = RasterizeSprite(s, &font);
    int dark = 0, darkOutside = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 48; ++x) {
            // White fill and black ink give shades of grey, so the red channel alone tells ink
            // from ground. The limit of 100 leaves out the paler pixels at the edges of strokes.
            bool isDark = p.at(x, y)[0] < 100;
            dark += isDark;
            // The margin is 6 pixels on each side: columns and rows 0 to 5 and 42 to 47 of the 48
            // must stay free of ink.
            darkOutside += isDark && (x < 6 || y < 6 || x > 41 || y > 41);
        }
    EXPECT_GT(dark, 60);          // the glyph's strokes
    EXPECT_EQ(darkOutside, 0);    // centred, within the sprite's margin

    s.label = "\xF0\x9F\x9B\xB8";  // a flying saucer: no glyph in a CJK text font
    // A character the font lacks must stop the build with an error, so that a label cannot
    // silently come out blank or as a substitute box.
    EXPECT_THROW(RasterizeSprite(s, &font), std::runtime_error);
    EXPECT_THROW(LabelFont("/no/such/font.ttf"), std::runtime_error);
}

TEST(AtlasBuilderTest, PacksEverySpriteOnceOverPagesAndTheReaderFindsItsPixels) {
    // Sprites s0 to s11 are alike in size; even numbers are green and odd ones red, so the colour
    // expected in a rectangle can be worked out from the sprite's name.
    json sprites = json::object();
    for (int i = 0; i < 12; ++i)
        sprites["s" + std::to_string(i)] = {{"shape", "rect"}, {"size", {40, 30}}, {"fill", i % 2 ? "#FF0000" : "#00FF00"}};
    sprites["s0"]["slice"] = {1, 2, 3, 4};
    const ArtCatalogue cat = ParseCatalogue(json{{"sprites", sprites}});
    // Three sprites take 120 of the 128 pixels across, and twelve make four rows, 120 pixels high
    // before any gap. The white square and the placeholder have to fit as well, which is what
    // pushes the packing past one page.
    const PackedAtlas atlas = PackAtlas(cat, nullptr, 128);  // three 40 x 30 sprites a row: several pages
    ASSERT_GT(atlas.pages.size(), 1u);

    const auto dir = TempDir("atlas");
    std::string error;
    ASSERT_TRUE(WriteAtlas(atlas, dir, error)) << error;
    for (size_t i = 0; i < atlas.pages.size(); ++i)
        EXPECT_TRUE(std::filesystem::exists(dir / ("atlas_" + std::to_string(i) + ".png")));

    engine::SpriteAtlas reader;
    ASSERT_TRUE(reader.Load(dir / "atlas.json", error)) << error;
    EXPECT_EQ(reader.sprites().size(), 14u);  // with the white square and the placeholder
    // The catalogue's slice has to reach the reader as the sprite's border with its four numbers
    // in the same order.
    EXPECT_EQ(reader.Find("s0").border, glm::vec4(1, 2, 3, 4));
    // No two sprites of a page overlap, and each rectangle holds its own colour
    // out to its edges.
    for (const auto& [name, a] : reader.sprites()) {
        // Comparing names with < visits each pair once and never sets a sprite against itself. Two
        // rectangles are apart when one ends at or before the start of the other on either axis,
        // so touching edges are allowed.
        for (const auto& [other, b] : reader.sprites())
            if (name < other && a.page == b.page) {
                EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                            b.y + b.height <= a.y)
                    << name << " overlaps " << other;
            }
        // The two built-in entries carry no number, and stoi would throw on them.
        if (name[0] != 's') continue;
        const bool red = std::stoi(name.substr(1)) % 2;
        // The rectangle comes from the reader and the pixels from the pages still in memory, so a
        // wrong page index or offset in the written JSON shows up here as a wrong colour.
        const Pixels& page = atlas.pages[static_cast<size_t>(a.page)];
        // The first and last pixel are the opposite corners. The far one is at x + width - 1, so a
        // rectangle one pixel too large or shifted by one is caught.
        for (auto [x, y] : {std::pair{a.x, a.y}, std::pair{a.x + a.width - 1, a.y + a.height - 1}})
            EXPECT_EQ(PixelAt(page, x, y), red ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 255, 0, 255)) << name;
    }
    std::filesystem::remove_all(dir);
}

TEST(ArtMeshesTest, LevelsGrowAndAddPartsAndFacesWindOutwards) {
    const ArtMeshSet set = BuildArtMeshes(json::parse(R"({"meshes": {
        "Build/lab": {"levels": 3, "parts": [
            {"shape": "box", "at": [0, 0, 0], "size": [2, 1, 2], "color": "#FF0000", "grow": [0, 1, 0]},
            {"shape": "cone", "at": [0, 1, 0], "size": [1, 1, 1], "fromLevel": 2}]},
        "Role/Role_1": {"parts": [{"shape": "sphere", "at": [0, 0, 0], "size": [1, 2, 1]},
                                  {"shape": "cylinder", "at": [3, 0, 0], "size": [1, 1, 1]}]}}})"));
    // A mesh with levels gets one entry per level, named with a suffix from 0, while one without
    // levels keeps its bare name: three for the lab and one for the role.
    ASSERT_EQ(set.meshes.size(), 4u);
    const auto& l0 = *set.meshes.at("Build/lab/0");
    const auto& l1 = *set.meshes.at("Build/lab/1");
    const auto& l2 = *set.meshes.at("Build/lab/2");
    EXPECT_FLOAT_EQ(l0.bounds().max().y, 1.0f);
    // The box grows by 1 in height per level, so its top is at 1 on level 0 and at 2 on level 1.
    // Growth stretches the same triangles; the count rises only on level 2, where the cone joins.
    EXPECT_FLOAT_EQ(l1.bounds().max().y, 2.0f);
    EXPECT_EQ(l0.triangleCount(), l1.triangleCount());
    EXPECT_GT(l2.triangleCount(), l1.triangleCount());
    EXPECT_EQ(l0.colors.front(), (engine::Color{1, 0, 0, 1}));

    // Every flat box face: the winding, the stored normal and the way out agree.
    const auto tris = l0.triangles();
    for (size_t t = 0; t < tris.size(); t += 3) {
        glm::vec3 a = l0.vertices[tris[t]], b = l0.vertices[tris[t + 1]], c = l0.vertices[tris[t + 2]];
        // The cross product of two edges points to the side from which the corners run
        // anticlockwise. The box is convex, so the way from its centre to the middle of a face is
        // an outward direction to compare with.
        glm::vec3 wound = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(wound, (a + b + c) / 3.0f - l0.bounds().center), 0.0f);
        EXPECT_GT(glm::dot(wound, l0.normals[tris[t]]), 0.0f);
    }
    const auto& role = *set.meshes.at("Role/Role_1");
    const auto rt = role.triangles();
    for (size_t t = 0; t < rt.size(); t += 3) {
        glm::vec3 a = role.vertices[rt[t]], b = role.vertices[rt[t + 1]], c = role.vertices[rt[t + 2]];
        glm::vec3 mid = (a + b + c) / 3.0f;
        // The two parts share one mesh and are told apart by position: the sphere spans x from
        // -0.5 to 0.5 and the cylinder 2.5 to 3.5. A part stands on its "at" point, so the centres
        // lie half a height above it, at 1 for the sphere and 0.5 for the cylinder.
        glm::vec3 centre = mid.x > 1.5f ? glm::vec3(3, 0.5f, 0) : glm::vec3(0, 1, 0);
        float area = glm::length(glm::cross(b - a, c - a));
        // A triangle without area has no winding, so it is passed over; rounding would decide the
        // sign.
        if (area > 1e-6f) {
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mid - centre), 0.0f) << t;
        }
    }

    // In the last case two levels are asked for but the only part starts at level 1, which would
    // leave level 0 an empty mesh.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"meshes": {"m": {"parts": [{"shape": "torus"}]}}})", "mesh \"m\": part 0: \"shape\" \"torus\""},
        {R"({"meshes": {"m": {"parts": [{"shape": "box", "size": [1, 0, 1]}]}}})", "mesh \"m\": part 0: \"size\""},
        {R"({"meshes": {"m": {"levels": 0, "parts": []}}})", "mesh \"m\": \"levels\""},
        {R"({"meshes": {"m": {"levels": 2, "parts": [{"shape": "box", "fromLevel": 1}]}}})",
         "mesh \"m\": no parts at level 0"},
    };
    for (const auto& [text, expected] : bad) {
        try {
            BuildArtMeshes(json::parse(text));
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(ArtCheckTest, ListsTheNamesTheDataAsksForAndTheCataloguesLack) {
    const auto data = TempDir("data");
    std::filesystem::create_directories(data / "bundles/a");
    std::filesystem::create_directories(data / "resources/Prefabs/Monster");
    std::filesystem::create_directories(data / "tables");
    std::filesystem::create_directories(data / "art");
    // Sprites are asked for by fields of several names, singly and in a list, and the empty string
    // asks for nothing. Of the three mesh fields only Meshes/Deco/lamp counts as asked, without
    // its Meshes/ prefix: the others are a path outside that folder and a mesh the data ships.
    std::ofstream(data / "bundles/a/Dlg.prefab.json") << R"({"root": {"name": "Dlg", "components": [
        {"class": "Image", "fields": {"sprite": "ui/btn"}}, {"class": "Image", "fields": {"sprite": ""}},
        {"class": "Reward", "fields": {"metalSp": "ui/metal", "sps": ["ui/a", "ui/b"]}},
        {"class": "MeshFilter", "fields": {"mesh": "meshes/beside.json"}}],
        "children": [{"name": "c", "components": [{"class": "MeshFilter", "fields": {"mesh": "Meshes/Deco/lamp"}}]},
                     {"name": "d", "components": [{"class": "MeshFilter", "fields": {"mesh": "Meshes/Shipped"}}]}]}})";
    std::filesystem::create_directories(data / "resources/Meshes");
    std::ofstream(data / "resources/Meshes/Shipped.json") << "{}";  // a mesh file of the data itself
    std::ofstream(data / "resources/Prefabs/Monster/Blob.prefab.json") << R"({"root": {"name": "Blob"}})";
    // A building's best level of 1 asks for the meshes of levels 0 and 1. The second row has no
    // icon and must add no sprite, and it shares the first row's prefab, so no mesh is listed
    // twice.
    std::ofstream(data / "tables/LabConfig.txt") << "名称/name|*|图标/icon|*|最高等级/bestLevel|*|模型/prefabName\r\n"
                                                    "lab|*|ui/lab|*|1|*|lab\r\nlab2|*||*|0|*|lab";
    // The two spacemen differ in sex and quality, so their four marks each give eight distinct
    // names.
    std::ofstream(data / "tables/SpacemanConfig.txt") << "编号/id|*|名字/name|*|性别/sex|*|品质/quality\r\n"
                                                         "0|*|阿星|*|0|*|0\r\n1|*|小月|*|1|*|2";
    std::ofstream(data / "art/sprites.json") << R"({"sprites": {"ui/never": {}}})";  // the catalogue is not data

    const AskedNames asked = CollectAskedNames(data);
    EXPECT_TRUE(asked.errors.empty());
    // A spaceman's portrait, head, sex and quality marks, named as his dialogs name them.
    std::set<std::string> roles;
    for (const auto& [name, file] : asked.sprites)
        if (file == "tables/SpacemanConfig.txt") roles.insert(name);
    EXPECT_EQ(roles, (std::set<std::string>{"UIImg/Role/juese_1", "UIImg/Role/juese_2", "UIImg/Role/juese_touxiang1",
                                            "UIImg/Role/juese_touxiang2", "UIImg/Role/tu_putong", "UIImg/Role/tu_teji",
                                            "UIImg/Role/tu_xingbie_nan", "UIImg/Role/tu_xingbie_nv"}));
    // Five names come from the prefab and the building table: ui/btn, ui/metal, ui/a, ui/b and
    // ui/lab. Were the art folder read as data, ui/never would make the sum one too many.
    EXPECT_EQ(asked.sprites.size(), 5u + roles.size());
    EXPECT_EQ(asked.sprites.at("ui/metal"), "bundles/a/Dlg.prefab.json");
    EXPECT_EQ(asked.sprites.at("ui/lab"), "tables/LabConfig.txt");
    std::set<std::string> meshes;
    for (const auto& [name, file] : asked.meshes) meshes.insert(name);
    EXPECT_EQ(meshes, (std::set<std::string>{"Build/lab/0", "Build/lab/1", "Deco/lamp", "Monster/Blob", "Role/Role_1",
                                                 "Role/Role_2"}));

    std::set<std::string> have{"ui/btn", "ui/metal", "ui/a", "ui/lab"};
    have.insert(roles.begin(), roles.end());
    // One portrait name is taken away again, and ui/b was never put in, so exactly two sprites are
    // lacking.
    have.erase("UIImg/Role/juese_touxiang2");
    const ArtReport report =
        CheckArt(asked, have, {"Build/lab/0", "Build/lab/1", "Deco/lamp", "Role/Role_1", "Role/Role_2"});
    // The whole list is compared, so the order is part of the contract: sprites before meshes,
    // each in name order, where capitals sort before small letters.
    EXPECT_EQ(report.lines, (std::vector<std::string>{
                                "missing sprite \"UIImg/Role/juese_touxiang2\" (asked by tables/SpacemanConfig.txt)",
                                "missing sprite \"ui/b\" (asked by bundles/a/Dlg.prefab.json)",
                                "missing mesh \"Monster/Blob\" (asked by resources/Prefabs/Monster/Blob.prefab.json)"}));

    std::ofstream(data / "bundles/a/Broken.prefab.json") << "{";
    // With nothing on hand every asked name is reported as missing too. The unreadable file must
    // still come first, and must not stop the collection with an exception.
    const ArtReport broken = CheckArt(CollectAskedNames(data), {}, {});
    ASSERT_FALSE(broken.lines.empty());
    EXPECT_NE(broken.lines[0].find("unreadable: bundles/a/Broken.prefab.json"), std::string::npos);
    std::filesystem::remove_all(data);
}

}  // namespace
