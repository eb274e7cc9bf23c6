#include <gtest/gtest.h>

#include "app/LevelView.h"

using app::LevelMark;
using app::LevelScene;

namespace {

TEST(LevelView, DirectionsAreGoWords) {
    struct Case {
        glm::vec3 to;
        const char* word;
    };
    // World +z is the top of the screen, as the level's camera looks down.
    const Case cases[] = {
        {{0, 0, 10}, "up"},         {{0, 0, -10}, "down"},      {{10, 0, 0}, "right"},
        {{-10, 0, 0}, "left"},      {{10, 0, 10}, "up-right"},  {{-10, 0, -10}, "down-left"},
        {{10, 0, 3}, "right"},      {{-3, 0, 10}, "up"},        {{0.2f, 0, 0.2f}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(app::DirectionWord({0, 0, 0}, c.to), c.word) << c.to.x << "," << c.to.z;
}

// A ship 100 below a star whose bottom side is scanned, a monster nearer
// than the star, the map's lower wall.
LevelScene Scene() {
    LevelScene s;
    s.running = s.hasShip = true;
    s.ship = {0, 0, -300};
    LevelMark star{'O', "star", "Star0", {0, 0, -200}};
    star.sides = {{{0, 0, -154}, false}, {{46, 0, -200}, false}, {{0, 0, -246}, true}, {{-46, 0, -200}, false}};
    s.marks.push_back(star);
    s.marks.push_back({'M', "monster", "Turtle", {-40, 0, -300}});
    s.walls.push_back({{-520, -20, -515}, {520, 20, -500}});
    return s;
}

TEST(LevelView, ListsGoalsFirstWithSidesToScan) {
    const auto lines = app::LevelLines(Scene(), 80, 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Level: ship at 0,-300 facing up (go DIR [S] steers; up is the top)");
    EXPECT_EQ(lines[1], "  - star Star0: up 100 (up 100), scanned 1/4, sides to scan: up right left");
    EXPECT_EQ(lines[2], "  - monster Turtle: left 40 (left 40)");
}

TEST(LevelView, MapsAroundTheShip) {
    const auto lines = app::LevelLines(Scene(), 39, 13);
    // The ship line, two items, the legend, 13 rows of 35 cells.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[3], "  Map:  @ ship  O star  o side to scan  + scanned side  M monster  # wall");
    std::vector<std::string> map(lines.begin() + 4, lines.end());
    for (auto& row : map) row = row.substr(4);
    EXPECT_EQ(map[6][17], '@');
    EXPECT_EQ(map[6][15], 'M');
    EXPECT_EQ(map[5][17], '+');  // the scanned bottom side, 54 above the ship
    EXPECT_EQ(map[3][17], 'O');
    EXPECT_EQ(map[3][15], 'o');
    EXPECT_EQ(map[3][19], 'o');
    EXPECT_EQ(map[2][17], 'o');
    EXPECT_EQ(map[11], std::string(35, '#'));  // the wall 200 to 215 below
    EXPECT_EQ(map[12], std::string(35, '.'));
}

TEST(LevelView, ScannedStarNeedsNothing) {
    LevelScene s = Scene();
    s.marks[0].scanned = true;
    s.marks[0].symbol = '*';
    const auto lines = app::LevelLines(s, 80, 0);
    // No longer a goal: after the monster, and with no sides to scan.
    EXPECT_EQ(lines[1], "  - monster Turtle: left 40 (left 40)");
    EXPECT_EQ(lines[2], "  - star Star0: up 100 (up 100), scanned");
}

TEST(LevelView, MapFitsTheTerminal) {
    for (size_t columns : {20u, 39u, 60u, 80u, 200u}) {
        const auto lines = app::LevelLines(Scene(), columns, 7);
        const std::string& row = lines.back();
        EXPECT_LE(row.size(), columns) << columns;
        EXPECT_EQ(row.size() % 2, 1u) << columns;  // 4 of indent and an odd width
    }
}

TEST(LevelView, NoLevelNoLines) { EXPECT_TRUE(app::LevelLines(LevelScene{}, 80, 11).empty()); }

}  // namespace
