// The level HUD's little map: markers scaled from world x and z, the ship
// turned to its heading, monsters followed while they live, and a rebuild
// that keeps only the widget's own children.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Mathf.h"
#include "game/exploration/LittleMap.h"
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {
namespace {

// Checks the little map on its own, with a widget, a level and a ship built by hand instead of
// loaded through the manager. With a map length of 1000, a marker's x is world x times 0.17 and
// its y is world z times 0.13. Most checks move an object, step one frame and read its marker. The
// level must be set as the current one before the map is built, because the map takes its length,
// stars and monsters from there.
class LittleMapTest : public LevelFixture {
protected:
    LittleMap* map = nullptr;
    Level* level = nullptr;
    engine::GameObject* ship = nullptr;

    void SetUp() override {
        LevelFixture::SetUp();
        for (const char* name : {"Star", "Monster", "Wormhole"})
            Write(install / "Resources/Prefabs/Level/LittleMap" / (std::string(name) + ".prefab.json"),
                  Source(std::string("data/resources/Prefabs/Level/LittleMap/") + name + ".prefab.json"));
        engine::GameObject* widget = Node(nullptr, "LittleMap");
        // Bg and Ship exist before Init, which makes them the widget's own children, the ones a
        // rebuild has to keep.
        Node(widget->transform(), "Bg");
        Node(widget->transform(), "Ship");
        map = widget->AddComponent<LittleMap>();
        map->Init();

        engine::GameObject* root = engine::GameObject::Create("Level9_1");
        level = root->AddComponent<Level>();
        level->LevelData = root->AddComponent<LevelData>();
        level->LevelData->mapLength = 1000;
        Levels()->CurLevel = engine::Ref<Level>(level);
        ship = engine::GameObject::Create("RiskShip");
        RiskShipManager::Instance()->CurShip = engine::Ref<engine::GameObject>(ship);
    }
    static std::string Source(const std::string& path) {
        std::ifstream in(fs::path(STATION_SOURCE_DIR) / path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    template <class T>
    T* At(const std::string& name, glm::vec3 pos) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(level->transform(), false);
        go->transform()->SetPosition(pos);
        return go->AddComponent<T>();
    }
    // at() throws when the monster has no marker, so a missing entry fails the test instead of
    // quietly adding an empty one.
    glm::vec3 Marker(const BaseMonster* m) { return map->monsterDict.at(m).marker->localPosition(); }
    std::vector<std::string> Children() const {
        std::vector<std::string> names;
        // Objects already marked for destruction can still hang under the widget until the frame
        // ends, so they are left out.
        for (int32_t i = 0; i < map->transform()->childCount(); ++i)
            if (engine::Transform* c = map->transform()->GetChild(i); c && !c->gameObject()->IsDestroying())
                names.push_back(c->gameObject()->name());
        return names;
    }
};

TEST_F(LittleMapTest, StarsAndMonstersAreScaledFromWorldXAndZAndTheShipTurnsWithItsHeading) {
    auto* star = At<BlueStar>("Star0", {500, 0, -250});
    auto* monster = At<BaseMonster>("Monster0", {-1000, 40, 1000});
    level->StarArr = {engine::Ref<BaseStar>(star)};
    level->MonsterList = {engine::Ref<BaseMonster>(monster)};
    map->StarUpdateMap();
    ASSERT_EQ(map->starDict.size(), 1u);
    const glm::vec3 starPos = map->starDict.at(star).image->transform()->localPosition();
    EXPECT_FLOAT_EQ(starPos.x, 85);
    EXPECT_FLOAT_EQ(starPos.y, -32.5f);
    // (-1000, 40, 1000) becomes (-170, 130): -1000 x 0.17 and 1000 x 0.13.
    EXPECT_LT(glm::distance(Marker(monster), glm::vec3(-170, 130, 0)), 1e-3f);  // world height is dropped
    EXPECT_EQ(Children().back(), "Ship");                 // drawn above the markers

    struct Case {
        glm::vec3 forward;
        float markerZ;  // degrees about the widget's forward axis
    };
    // Heading +x is a clockwise quarter turn seen from above, and on the widget a clockwise turn
    // is a negative angle about z, hence -90.
    for (const Case& c : {Case{{0, 0, 1}, 0}, Case{{1, 0, 0}, -90}, Case{{0, 0, -1}, 180}}) {
        ship->transform()->SetRotation(engine::Mathf::LookRotation(c.forward, {0, 1, 0}));
        ship->transform()->SetPosition({100, 0, 100});
        Frame();
        engine::Transform* marker = map->shipImgTransform.get();
        EXPECT_LT(glm::distance(marker->localPosition(), glm::vec3(17, 13, 0)), 1e-3f);
        const glm::quat want = glm::angleAxis(glm::radians(c.markerZ), glm::vec3(0, 0, 1));
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(marker->localRotation(), want)), 1.0f, 1e-4f) << c.markerZ;
    }

    // A scanned star keeps its marker, with the scanned look, and is no longer shown or hidden.
    engine::Image* starMarker = map->starDict.at(star).image.get();
    Scan(star);
    EXPECT_EQ(starMarker->sprite(), LittleMap::ExploredSprite);
    EXPECT_TRUE(map->starDict.empty());
    // Hiding the stars works through the dictionary, so the scanned star's marker, no longer in
    // it, stays visible.
    map->UpdateStarsActive(false);
    EXPECT_TRUE(starMarker->gameObject()->activeSelf());
}

TEST_F(LittleMapTest, AnnouncedMonstersAreFollowedUntilKilledAndAGoneMonsterIsSkipped) {
    map->StarUpdateMap();
    auto* a = At<BaseMonster>("A", {100, 0, 0});
    auto* b = At<BaseMonster>("B", {0, 0, 100});
    EventManager* em = EventManager::Instance();
    for (BaseMonster* m : {a, b, a}) em->TriggerEvent("MonsterCreat", m);
    ASSERT_EQ(map->monsterDict.size(), 2u);  // announced twice, one marker
    Frame();
    EXPECT_LT(glm::distance(Marker(a), glm::vec3(17, 0, 0)), 1e-3f);
    // The position is read anew each frame: z = -500 gives y = -500 x 0.13 = -65.
    a->transform()->SetPosition({0, 0, -500});
    Frame();
    EXPECT_LT(glm::distance(Marker(a), glm::vec3(0, -65, 0)), 1e-3f);

    // Gone without its kill event: its marker stays still, the rest goes on.
    engine::Object::DestroyImmediate(b->gameObject());
    // Moving the living monster after the other is gone proves that the update got past the dead
    // entry: 500 x 0.17 = 85.
    a->transform()->SetPosition({500, 0, 0});
    Frame();
    EXPECT_LT(glm::distance(Marker(a), glm::vec3(85, 0, 0)), 1e-3f);
    map->UpdateMonstersActive(false);
    EXPECT_FALSE(map->monsterDict.at(a).marker->gameObject()->activeSelf());

    // The reference is kept aside because the kill removes the dictionary entry. It turns empty
    // when the marker itself is destroyed, which is checked after a frame.
    engine::Ref<engine::Transform> aMarker = map->monsterDict.at(a).marker;
    em->TriggerEvent("MonsterBeKilled", a);
    Frame();
    EXPECT_FALSE(map->monsterDict.contains(a));
    EXPECT_FALSE(aMarker);
}

TEST_F(LittleMapTest, ARebuildKeepsOnlyTheWidgetsOwnChildrenAndALevelWithoutLengthPutsMarkersAtTheOrigin) {
    auto* star = At<BlueStar>("Star0", {500, 0, -250});
    level->StarArr = {engine::Ref<BaseStar>(star)};
    map->StarUpdateMap();
    engine::GameObject* hole = engine::GameObject::Create("Hole");
    hole->transform()->SetPosition({-500, 0, 500});
    map->ShowWormhole(hole->transform());
    // Ship was moved to the end when the map was built, behind the star. The wormhole is added
    // later and so comes after it.
    EXPECT_EQ(Children(), (std::vector<std::string>{"Bg", "Star", "Ship", "Wormhole"}));
    EXPECT_LT(glm::distance(map->transform()->Find("Wormhole")->localPosition(), glm::vec3(-85, 65, 0)), 1e-3f);

    // The map length is what positions are divided by, so zero needs its own rule: markers and
    // ship sit at (0, 0) instead of at an undefined place.
    level->LevelData->mapLength = 0;
    level->StarArr.clear();
    map->StarUpdateMap();
    Frame();
    // The star and wormhole markers are gone, while Bg and Ship have survived the rebuild.
    EXPECT_EQ(Children(), (std::vector<std::string>{"Bg", "Ship"}));
    auto* m = At<BaseMonster>("M", {300, 0, 300});
    EventManager::Instance()->TriggerEvent("MonsterCreat", m);
    ship->transform()->SetPosition({250, 0, 250});
    Frame();
    EXPECT_LT(glm::distance(Marker(m), glm::vec3(0)), 1e-3f);
    EXPECT_LT(glm::distance(map->shipImgTransform->localPosition(), glm::vec3(0)), 1e-3f);
}

}  // namespace
}  // namespace exploration_test
