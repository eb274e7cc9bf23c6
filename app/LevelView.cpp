/*
 * Turns the running level into text: a position line for the ship, a list of the nearest things of
 * interest, and a character map centred on the ship. ReadLevelScene walks the active objects of
 * the loaded scenes once and copies what it finds into a LevelScene; LevelLines works from that
 * copy alone and does not touch the world. Objects are recognised by component class name or tag.
 * Everything is measured on the ground plane, with x to the right, z up the map and y ignored.
 */
#include "app/LevelView.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace app {

using namespace engine;

namespace {

// World units a map cell spans: a terminal cell is about twice as tall as wide.
constexpr float kCellWide = 20.0f;
// Twice kCellWide to match the shape of a terminal cell, so distances look alike in both
// directions.
constexpr float kCellHigh = 40.0f;
constexpr size_t kListed = 8;

// Cuts from the first "(Clone)" to the end, so "Rock(Clone) 2" becomes "Rock".
std::string Plain(std::string name) {
    const size_t clone = name.find("(Clone)");
    if (clone != std::string::npos) name.erase(clone);
    return name;
}

bool Has(const GameObject* go, const char* className) { return go->GetComponent(className) != nullptr; }

// Depth first over the active objects; `visit` says whether to go below.
void Walk(GameObject* go, const std::function<bool(GameObject*)>& visit) {
    // An inactive or dying object hides its whole subtree from the walk.
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    if (!visit(go)) return;
    for (Transform* c : go->transform()->Children())
        if (c) Walk(c->gameObject(), visit);
}

// Every object below `go` that carries a component of the class, hidden ones too.
void Collect(GameObject* go, const char* className, std::vector<GameObject*>& out) {
    // Tests the children and deeper levels but not `go` itself. Unlike Walk it enters inactive
    // objects, because Star reads progress from units that are hidden.
    for (Transform* c : go->transform()->Children()) {
        if (!c || c->gameObject()->IsDestroying()) continue;
        if (Has(c->gameObject(), className)) out.push_back(c->gameObject());
        Collect(c->gameObject(), className, out);
    }
}

LevelMark Star(GameObject* go) {
    LevelMark m{'O', "star", Plain(go->name()), go->transform()->position()};
    std::vector<GameObject*> units;
    Collect(go, "StarProgressUnit", units);
    // Starts false for a star without units, so such a star never counts as scanned.
    bool allHidden = !units.empty();
    for (GameObject* u : units) {
        // A unit hides its empty look when full, and itself once the star is scanned.
        const Transform* look = u->transform()->parent();
        // Full when the unit or its parent is switched off. A unit still on under a hidden parent
        // is a full side, yet keeps allHidden false, so the star is not scanned yet.
        const bool full = !u->activeSelf() || (look && !look->gameObject()->activeSelf());
        allHidden = allHidden && !u->activeSelf();
        m.sides.emplace_back(u->transform()->position(), full);
    }
    m.scanned = allHidden;
    if (m.scanned) m.symbol = '*';
    return m;
}

// The kind of a level object by its components; false for none of the level's.
bool Classify(GameObject* go, LevelMark& m) {
    struct Kind {
        const char* className;
        char symbol;
        const char* kind;
    };
    static const Kind kinds[] = {
        {"BaseMonster", 'M', "monster"}, {"MeteoriteMine", 'R', "ore rock"}, {"BaseShipAttackObj", 'T', "trap"},
        {"BaseTrap", 'T', "trap"},       {"BaseGoods", '$', "pickup"},      {"Wormhole", 'W', "wormhole"},
        {"TargetDetection", 'X', "target"},
    };
    // The first match wins, so the table's order decides for an object that carries two of these
    // classes.
    for (const Kind& k : kinds)
        if (Has(go, k.className)) {
            m = {k.symbol, k.kind, Plain(go->name()), go->transform()->position()};
            return true;
        }
    if (go->CompareTag("MeteoriteTrap")) {
        m = {'T', "trap", Plain(go->name()), go->transform()->position()};
        return true;
    }
    return false;
}

// From (10, 0, 10) to (-20, 0, 50) the differences are -30 and 40, giving "left 30, up 40". An
// axis that rounds to 0 is left out, and the text is empty when both do.
std::string Offsets(const glm::vec3& from, const glm::vec3& to) {
    const int dx = static_cast<int>(std::lround(to.x - from.x));
    const int dz = static_cast<int>(std::lround(to.z - from.z));
    std::string s;
    if (dx) s += (dx > 0 ? "right " : "left ") + std::to_string(std::abs(dx));
    if (dz) s += std::string(s.empty() ? "" : ", ") + (dz > 0 ? "up " : "down ") + std::to_string(std::abs(dz));
    return s;
}

int Distance(const glm::vec3& a, const glm::vec3& b) {
    return static_cast<int>(std::lround(glm::length(glm::vec2(b.x - a.x, b.z - a.z))));
}

// Goals first (a star to scan, the wormhole, the guide's point), then the nearest.
int Rank(const LevelMark& m) {
    // A scanned star is no longer a goal and falls to the last rank, with pickups and ore rocks.
    if ((m.kind == "star" && !m.scanned) || m.kind == "wormhole" || m.kind == "target") return 0;
    if (m.kind == "monster" || m.kind == "trap") return 1;
    return 2;
}

std::string Item(const LevelScene& s, const LevelMark& m) {
    std::string line = "  - " + m.kind + (m.name.empty() || m.name == "Wormhole" ? "" : " " + m.name) + ": ";
    // Empty when the mark is less than one unit away, which reads as "here"; otherwise the text is
    // like "up-left 50 (left 30, up 40)".
    const std::string dir = DirectionWord(s.ship, m.position);
    line += dir.empty() ? "here" : dir + " " + std::to_string(Distance(s.ship, m.position)) + " (" +
                                       Offsets(s.ship, m.position) + ")";
    if (m.kind != "star") return line;
    if (m.scanned) return line + ", scanned";
    size_t full = 0;
    std::string left;
    for (const auto& [at, done] : m.sides) {
        // The word for an open side is taken from the star's centre, not from the ship, so it
        // tells which side of the star to go to.
        if (done) ++full;
        else left += " " + DirectionWord(m.position, at);
    }
    line += ", scanned " + std::to_string(full) + "/" + std::to_string(m.sides.size());
    if (!left.empty()) line += ", sides to scan:" + left;
    return line;
}

}  // namespace

std::string DirectionWord(const glm::vec3& from, const glm::vec3& to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    // Compares the squared length, so points less than one unit apart have no direction and give
    // an empty word.
    if (dx * dx + dz * dz < 1.0f) return {};
    static const char* words[] = {"right", "up-right", "up", "up-left", "left", "down-left", "down", "down-right"};
    // The angle as a fraction of a turn, from -0.5 to 0.5, counted from the right and positive
    // towards up.
    const float turns = std::atan2(dz, dx) / (2.0f * 3.14159265f);
    const int sector = static_cast<int>(std::lround(turns * 8.0f));
    // The remainder of a negative number is negative in C++, so 8 is added before the second one.
    // Straight down is -0.25 turns, sector -2, index 6; sectors -4 and 4 both give "left".
    return words[((sector % 8) + 8) % 8];
}

LevelScene ReadLevelScene() {
    LevelScene s;
    bool level = false, stick = false, over = false;
    for (auto& scene : World::Get().Scenes())
        for (GameObject* root : scene->GetRootGameObjects())
            Walk(root, [&s, &level, &stick, &over](GameObject* go) {
                // These three checks only raise flags and let the walk go on below, since the ship
                // and the stars may sit under the same object.
                if (Has(go, "Level")) level = true;
                if (Has(go, "Joystick")) stick = true;
                // Over the result the ship is steered no more.
                if (Has(go, "LevelResult")) over = true;
                if (Has(go, "RiskShip")) {
                    s.hasShip = true;
                    s.ship = go->transform()->position();
                    s.shipForward = go->transform()->forward();
                    // Nothing below the ship is visited, so its parts do not show up as marks of
                    // their own; stars and classified objects stop the walk likewise.
                    return false;
                }
                if (Has(go, "BaseStar")) {
                    s.marks.push_back(Star(go));
                    return false;
                }
                LevelMark m;
                if (Classify(go, m)) {
                    s.marks.push_back(std::move(m));
                    return false;
                }
                // A barrier does not end the descent, so marks below it are still found. One
                // without a collider adds no wall.
                if (go->CompareTag("Barrier"))
                    if (auto* c = go->GetComponent<Collider>()) s.walls.emplace_back(c->bounds().min(), c->bounds().max());
                return true;
            });
    // Decided only after the full walk, because the flags can come from different scenes. Whatever
    // was gathered is dropped, and running stays false in the empty result.
    if (!level || !stick || over) return {};
    s.running = true;
    return s;
}

std::vector<std::string> LevelLines(const LevelScene& s, size_t columns, size_t mapRows) {
    std::vector<std::string> out;
    if (!s.running) return out;
    if (!s.hasShip) {
        out.push_back("Level: the ship is gone");
    } else {
        // The forward vector has length 1, and DirectionWord ignores anything shorter than that on
        // the plane. Scaled by 10, a tilted ship still gets a facing unless it points almost
        // straight up or down.
        const std::string facing = DirectionWord({0, 0, 0}, s.shipForward * 10.0f);
        out.push_back("Level: ship at " + std::to_string(static_cast<int>(std::lround(s.ship.x))) + "," +
                      std::to_string(static_cast<int>(std::lround(s.ship.z))) +
                      (facing.empty() ? "" : " facing " + facing) + " (go DIR [S] steers; up is the top)");
    }
    // Sorts pointers into s.marks, so the marks are not copied and the map below still draws them
    // in scene order.
    std::vector<const LevelMark*> order;
    for (const auto& m : s.marks) order.push_back(&m);
    // Rank decides before distance, so a far goal is listed above a near monster. Being stable,
    // the sort keeps scene order between equals.
    std::stable_sort(order.begin(), order.end(), [&s](const LevelMark* a, const LevelMark* b) {
        if (Rank(*a) != Rank(*b)) return Rank(*a) < Rank(*b);
        return Distance(s.ship, a->position) < Distance(s.ship, b->position);
    });
    for (size_t i = 0; i < order.size() && i < kListed; ++i) out.push_back(Item(s, *order[i]));
    if (order.size() > kListed) out.push_back("  … " + std::to_string(order.size() - kListed) + " more farther away");
    if (mapRows == 0 || !s.hasShip) return out;

    // Odd, so the ship has a middle column, and inside the terminal after the indent.
    size_t width = std::min<size_t>(columns > 13 ? columns - 4 : 9, 61);
    // 80 columns give 76, capped at 61; 40 give 36, made 35 here; 13 or fewer give 9.
    if (width % 2 == 0) --width;
    // Setting the lowest bit makes an even count odd: 10 rows become 11, and 11 stay 11.
    const size_t height = mapRows | 1;
    std::vector<std::string> grid(height, std::string(width, '.'));
    const int cw = static_cast<int>(width / 2), ch = static_cast<int>(height / 2);
    for (size_t r = 0; r < height; ++r)
        for (size_t c = 0; c < width; ++c) {
            const float x = s.ship.x + static_cast<float>(static_cast<int>(c) - cw) * kCellWide;
            // Row 0 is the top and has the greatest z: with 11 rows ch is 5, so row 0 lies 200
            // units above the ship.
            const float z = s.ship.z + static_cast<float>(ch - static_cast<int>(r)) * kCellHigh;
            // Each wall is widened by half a cell on every side, so one thinner than a cell cannot
            // slip between cell centres. A wall from 12 to 13 units right of the ship reaches from
            // 2 to 23 and marks the column at 20.
            for (const auto& [mn, mx] : s.walls)
                if (x >= mn.x - kCellWide / 2 && x <= mx.x + kCellWide / 2 && z >= mn.z - kCellHigh / 2 &&
                    z <= mx.z + kCellHigh / 2)
                    grid[r][c] = '#';
        }
    auto put = [&](const glm::vec3& p, char symbol) {
        // Rounds to the nearest cell: 45 units right is 2.25 cells, so column 32 on a map 61 wide.
        const long c = std::lround((p.x - s.ship.x) / kCellWide) + cw;
        const long r = ch - std::lround((p.z - s.ship.z) / kCellHigh);
        // Marks beyond the map are dropped here, while the indices are still signed and a negative
        // one can be told.
        if (c >= 0 && r >= 0 && c < static_cast<long>(width) && r < static_cast<long>(height))
            grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = symbol;
    };
    // Later symbols overwrite earlier ones in the same cell, so the drawing order is the priority:
    // walls, sides of unscanned stars, marks, and the ship on top.
    for (const auto& m : s.marks)
        if (!m.scanned)
            for (const auto& [at, done] : m.sides) put(at, done ? '+' : 'o');
    for (const auto& m : s.marks) put(m.position, m.symbol);
    put(s.ship, '@');
    // The legend names only what the map shows.
    static const std::pair<char, const char*> legend[] = {
        {'@', "ship"},     {'O', "star"}, {'o', "side to scan"}, {'+', "scanned side"}, {'*', "scanned star"},
        {'M', "monster"},  {'T', "trap"}, {'R', "ore rock"},     {'$', "pickup"},       {'X', "guide's point"},
        {'W', "wormhole"}, {'#', "wall"},
    };
    std::string key = "  Map:";
    // Searches the finished grid, so a symbol that was covered or fell outside the map gets no
    // entry.
    for (const auto& [symbol, what] : legend)
        if (std::any_of(grid.begin(), grid.end(), [&](const std::string& row) { return row.find(symbol) != row.npos; }))
            key += std::string("  ") + symbol + " " + what;
    out.push_back(key);
    for (const auto& row : grid) out.push_back("    " + row);
    return out;
}

}  // namespace app
