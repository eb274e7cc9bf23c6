// The level's own objects: ore pickups and what they tell the level, traps,
// the ore rock, and the dark star's phases.
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/UserData.h"
#include "game/exploration/DarkStar.h"
#include "game/exploration/MetalMine.h"
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {
namespace {

class LevelObjectsTest : public LevelFixture {
protected:
    std::vector<std::pair<ResEnum, int32_t>> collected;

    void SetUp() override {
        LevelFixture::SetUp();
        EventManager::Instance()->AddEvent("CollectMine", this,
                                           [this](ResEnum kind, int32_t count) { collected.emplace_back(kind, count); });
    }
    // A level root with its data, not yet started.
    static Level* MakeLevel(LevelMode mode, int32_t collectTotal) {
        engine::GameObject* root = engine::GameObject::Create("Level9_1");
        auto* data = root->AddComponent<LevelData>();
        data->levelMode = mode;
        data->timer = 100;
        data->collectTotalCount = collectTotal;
        data->mapLength = 1000;
        return root->AddComponent<Level>();
    }
    template <class T>
    static T* Child(Level* level, const std::string& name, glm::vec3 pos, float trigger = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(level->transform(), false);
        go->transform()->SetPosition(pos);
        if (trigger > 0) {
            auto* sphere = go->AddComponent<engine::SphereCollider>();
            sphere->SetRadius(trigger);
            sphere->SetIsTrigger(true);
        }
        return go->AddComponent<T>();
    }
    // The ship's body: a kinematic rigidbody with two tagged colliders, so
    // that one touch can come twice in one step.
    static engine::GameObject* MakeShip(glm::vec3 pos) {
        engine::GameObject* ship = engine::GameObject::Create("RiskShip");
        ship->SetTag("Ship");
        ship->transform()->SetPosition(pos);
        ship->AddComponent<engine::Rigidbody>()->isKinematic = true;
        ship->AddComponent<engine::SphereCollider>()->SetRadius(10);
        engine::GameObject* hull = Node(ship->transform(), "Hull");
        hull->SetTag("Ship");
        hull->AddComponent<engine::SphereCollider>()->SetRadius(6);
        RiskShipManager::Instance()->CurShip = engine::Ref<engine::GameObject>(ship);
        return ship;
    }
};

TEST_F(LevelObjectsTest, AnOrePickupCreditsItsMaterialOnceAndOpensTheWormholeOfAnOreQuotaLevel) {
    Level* level = MakeLevel(LevelMode::Limit, 12);
    auto* ore = Child<MetalMine>(level, "Ore", {0, 0, 0}, 8);
    ore->metalCount = 12;
    Child<MetalMine>(level, "Ore2", {300, 0, 0}, 8)->metalCount = 2;
    level->Init();
    EXPECT_EQ(level->GetMetalMineCount(), 2);
    const int32_t before = UserData::Instance()->converterMaterial;
    engine::GameObject* ship = MakeShip({200, 0, 200});
    Frames(2);
    EXPECT_TRUE(collected.empty());
    ship->transform()->SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(UserData::Instance()->converterMaterial, before + 12);
    EXPECT_EQ(collected, (std::vector<std::pair<ResEnum, int32_t>>{{ResEnum::ConverterMaterial, 12}}));
    EXPECT_EQ(level->collectMineCount, 12);
    EXPECT_EQ(level->levelProgress->metalCount, 1);
    EXPECT_EQ(Named("Ore"), 0u);
    EXPECT_EQ(Named("Wormhole"), 1u);
}

TEST_F(LevelObjectsTest, ADarkStarIsShownForItsShowTimeAndHiddenForItsHideTimeInTurn) {
    Level* level = MakeLevel(LevelMode::Normal, 0);
    engine::GameObject* go = engine::GameObject::Create("Dark");
    go->transform()->SetParent(level->transform(), false);
    auto* data = go->AddComponent<DarkStarData>();
    data->showTime = 5;
    data->hideTime = 3;
    auto* star = go->AddComponent<DarkStar>();
    star->Init();
    struct Case {
        double at;  // seconds since the start
        bool shown;
    };
    double now = 0;
    for (const Case& c : {Case{4.5, true}, Case{5.5, false}, Case{7.5, false}, Case{8.5, true}, Case{12.5, true},
                          Case{13.5, false}}) {
        Run(c.at - now);
        now = c.at;
        EXPECT_EQ(star->isShow, c.shown) << c.at;
    }
}

}  // namespace
}  // namespace exploration_test
