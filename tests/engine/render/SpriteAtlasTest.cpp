/*
 * Loads sprite atlas indexes written to a temporary folder and checks both lookups and refusals.
 * The fixture supplies a valid index with room for extra entries, so most cases differ from a good
 * file by one sprite. Lookups are checked for the sprite returned and for how often they log, and
 * refused files for an error that names the culprit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"

using namespace engine;

namespace {

class SpriteAtlasTest : public ::testing::Test {
protected:
    // The test's name is part of the path, so tests running side by side do not remove each
    // other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("station-atlas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::create_directories(dir);
        Log::ClearLines();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& text) {
        auto f = dir / "atlas.json";
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the caller loads it.
        std::ofstream(f) << text;
        return f;
    }
    // The extra text goes straight after the last sprite, so unless it is empty it must start with
    // a comma.
    static std::string Index(const std::string& extra) {
        return R"({"pages": [{"file": "atlas_0.png", "width": 64, "height": 32}], "sprites": {
            "__white": {"page": 0, "rect": [0, 0, 4, 4]},
            "__missing": {"page": 0, "rect": [4, 0, 8, 8]})" + extra + "}}";
    }
};

TEST_F(SpriteAtlasTest, FindsSpritesAndStandsInForMissingOnesWithOneLogLine) {
    SpriteAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(Write(Index(R"(, "ui/btn": {"page": 0, "rect": [16, 8, 32, 16], "border": [4, 2, 4, 2]})")),
                           error))
        << error;
    const AtlasSprite& btn = atlas.Find("ui/btn");
    EXPECT_FALSE(btn.placeholder);
    EXPECT_EQ(btn.x, 16);
    EXPECT_EQ(btn.height, 16);
    EXPECT_EQ(btn.border, glm::vec4(4, 2, 4, 2));
    // On a page of 64 by 32, the left and near edges are 16/64 and 8/32, both 0.25, and the far
    // ones are (16 + 32)/64 and (8 + 16)/32, both 0.75. These are exact in floating point, so no
    // tolerance is needed.
    EXPECT_EQ(atlas.UvOf(btn), glm::vec4(0.25f, 0.25f, 0.75f, 0.75f));
    // The index gives a bare file name, which is resolved against the folder of the index.
    EXPECT_EQ(atlas.page(0).file, dir / "atlas_0.png");

    // No sprite: the white square, and nothing logged.
    EXPECT_EQ(atlas.Find("").x, 0);
    EXPECT_FALSE(atlas.Find("").placeholder);

    for (int i = 0; i < 3; ++i) {
        const AtlasSprite& gone = atlas.Find("ui/gone");
        EXPECT_TRUE(gone.placeholder);
        // An x of 4 tells the "__missing" sprite from the white one, which starts at 0.
        EXPECT_EQ(gone.x, 4);
    }
    EXPECT_EQ(Log::Count("ui/gone"), 1u);
    // One line in total also shows that the lookups of the empty name above logged nothing.
    EXPECT_EQ(Log::Count("SpriteAtlas"), 1u);
    EXPECT_EQ(atlas.missing(), std::set<std::string>{"ui/gone"});
}

TEST_F(SpriteAtlasTest, BadIndexesAreRefusedNamingTheSpriteOrTheKey) {
    struct Case {
        std::string text, expected;
    };
    // The first sprite ends at 40 + 32 = 72 on a page 64 wide, and the second asks for page 1
    // where page 0 is the only one.
    const Case cases[] = {
        {Index(R"(, "ui/wide": {"page": 0, "rect": [40, 0, 32, 8]})"), "sprite \"ui/wide\": \"rect\" lies outside"},
        {Index(R"(, "ui/far": {"page": 1, "rect": [0, 0, 2, 2]})"), "sprite \"ui/far\": page 1"},
        {Index(R"(, "ui/norect": {"page": 0})"), "sprite \"ui/norect\""},
        {R"({"pages": [{"file": "a.png", "width": 8, "height": 8}], "sprites": {}})", "no \"__white\" sprite"},
        {R"({"pages": [], "sprites": {}})", "\"pages\" is empty"},
        {"{not json", "atlas.json"},
    };
    for (const Case& c : cases) {
        SpriteAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Load(Write(c.text), error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // A refused index must not leave the atlas looking usable.
        EXPECT_FALSE(atlas.loaded());
    }
    SpriteAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Load(dir / "none.json", error));
    EXPECT_NE(error.find("none.json"), std::string::npos);
}

}  // namespace
