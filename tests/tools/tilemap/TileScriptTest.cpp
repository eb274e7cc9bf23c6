/*
 * Runs tile map scripts through TileMapTool::RunScript and checks the return code, the text in its
 * two streams and the OBJ file. The fixture holds a scratch folder and both streams; Run saves a
 * script there and calls the tool with the kit from the source tree, so a test needs to give only
 * the script text. The cases cover a complete sample, scripts that fail, and a script that
 * succeeds although one of its commands is reported.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/tilemap/TileScript.h"

namespace {

namespace fs = std::filesystem;

class TileScriptTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown deletes.
    fs::path dir = fs::temp_directory_path() / ("station_tilescript_test_" + std::to_string(::getpid()));
    std::ostringstream out, err;
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    int Run(const std::string& script) {
        // The temporary stream closes at the end of this statement, so the script is flushed to
        // disk before RunScript opens it.
        std::ofstream(dir / "s.txt") << script;
        TileMapTool::Options o{dir / "s.txt", dir / "floor.obj", fs::path(STATION_SOURCE_DIR) / "data/tilemap/kit.json"};
        return TileMapTool::RunScript(o, out, err);
    }
};

TEST_F(TileScriptTest, TheSampleScriptWritesAnObjFile) {
    TileMapTool::Options o{fs::path(STATION_SOURCE_DIR) / "data/tilemap/scripts/sample.txt", dir / "floor.obj",
                           fs::path(STATION_SOURCE_DIR) / "data/tilemap/kit.json"};
    ASSERT_EQ(TileMapTool::RunScript(o, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("floor 0: 47 tiles"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("2 sub-meshes"), std::string::npos) << out.str();
    // A refused edit is reported in err, yet the run still returns 0 and writes the file.
    EXPECT_NE(err.str().find("sample.txt:15: Can't edit baked floor"), std::string::npos) << err.str();
    std::ifstream obj(dir / "floor.obj");
    std::stringstream text;
    text << obj.rdbuf();
    EXPECT_NE(text.str().find("o MOD_Floor\n"), std::string::npos);
    EXPECT_NE(text.str().find("usemtl Floor\n"), std::string::npos);
    EXPECT_NE(text.str().find("\nf "), std::string::npos);
}

TEST_F(TileScriptTest, FaultsNameTheLineAndWriteNothing) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"grid 4 4 1\nplce 1 1\n", "s.txt:2: unknown command \"plce\""},
        {"place 1 1\n", "s.txt:1: no grid yet"},
        {"grid 4 4 1\nselect Tower\n", "s.txt:2: the kit has no palette entry \"Tower\""},
        {"grid 4 x 1\n", "s.txt:1: expected a depth, got \"x\""},
        {"kit missing.json\ngrid 2 2 1\n", "missing.json: cannot open the tile kit"},
        {"# nothing\n", "the script sets no grid"},
    };
    for (const Case& c : cases) {
        // The stream keeps text from earlier runs; without the reset an old message could satisfy
        // this case's search.
        err.str("");
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(dir / "floor.obj")) << c.script;
    }
}

TEST_F(TileScriptTest, TheBuildersOwnMessagesCarryTheLine) {
    ASSERT_EQ(Run("grid 2 2 1\nplace 3 1\nplace 1 1\n"), 0) << err.str();
    EXPECT_NE(err.str().find("s.txt:2: Create (3, 1): the tile index is outside the 2 x 2 grid"), std::string::npos)
        << err.str();
    EXPECT_NE(out.str().find("floor 0: 1 tiles"), std::string::npos);
}

}  // namespace
