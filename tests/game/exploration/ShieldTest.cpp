// The equipped shield on the ship: which kind is made from what the hangar
// saved, its health from the research row, hits, the pulse and the break.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/config/HangarRows.h"
#include "game/core/EventManager.h"
#include "game/exploration/BaseShield.h"
#include "game/exploration/ShipShieldGroup.h"
#include "game/hangar/HangarRecords.h"
#include "tests/game/ui/HudFixture.h"

namespace {

using namespace game;

class ShieldTest : public ui_test::HudFixture {
protected:
    ShipShieldGroup* group = nullptr;
    std::vector<float> shares;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        for (int32_t i = 0; i < 6; ++i) Template(ShieldTypeName(static_cast<ShieldType>(i)));
        engine::GameObject* ship = engine::GameObject::Create("Ship");
        engine::GameObject* node = engine::GameObject::Create("ShieldGroup");
        node->transform()->SetParent(ship->transform(), false);
        group = node->AddComponent<ShipShieldGroup>();
        EventManager::Instance()->AddEvent("EventUpdateShieldBlood", this, [this](float s) { shares.push_back(s); });
    }
    void Template(const std::string& name) {
        Write(install / "Resources/Prefabs/Risk/ShipPart/Shield" / (name + ".prefab.json"),
              R"({"root": {"name": ")" + name + R"(", "children": [{"name": "hurtEffect"},
                  {"name": "Ring", "tag": "Shield", "components": [{"class": "SphereCollider", "fields": {"isTrigger": true}}]}]}})");
    }
    static void Equip(int32_t type, int32_t level) {
        ShieldData* data = ShieldData::Instance();
        data->curSelect = static_cast<ShieldType>(type);
        if (type >= 0 && type < 6) data->GetShieldProperty(static_cast<ShieldType>(type)).level = level;
    }
    BaseShield* Made() const {
        engine::GameObject* go = group->shield.get();
        return go ? go->GetComponent<BaseShield>() : nullptr;
    }
    // A shield of `health` made by hand from a row of that value.
    BaseShield* Ring(int32_t health) {
        engine::GameObject* go = engine::GameObject::Create("Ring");
        engine::GameObject* effect = engine::GameObject::Create("hurtEffect");
        effect->transform()->SetParent(go->transform(), false);
        ShipShieldConfigData row;
        row.type = static_cast<int32_t>(ShieldType::EnergyShield);
        row.property = health;
        return group->AddProperty(ShieldType::EnergyShield, go, row);
    }
};

// What the hangar saved decides the kind and its health; nothing equipped,
// a type outside the six, a level without a research row or a missing
// template make no shield, the last three with a log line.
TEST_F(ShieldTest, TheEquippedKindAtItsResearchedHealth) {
    struct Case {
        int32_t type;
        int32_t level;
        bool removeTemplate;
        const char* kind;  // the class made, or null for none
        int32_t health;
        const char* log;
    };
    const Case cases[] = {
        {-1, 0, false, nullptr, 0, nullptr},
        {0, 0, false, "RhombusShield", 50, nullptr},
        {1, 0, false, "LionShield", 70, nullptr},
        {4, 1, false, "EnergyShield", 165, nullptr},
        {5, 0, false, "ReverseCloverShield", 150, nullptr},
        {2, 500, false, nullptr, 0, "no research row of CloverShield at level 500"},
        {9, 0, false, nullptr, 0, "is no shield kind"},
        {3, 0, true, nullptr, 0, "no shield template at Prefabs/Risk/ShipPart/Shield/CrossShield"},
    };
    for (const Case& c : cases) {
        engine::Log::ClearLines();
        if (c.removeTemplate) std::filesystem::remove(install / "Resources/Prefabs/Risk/ShipPart/Shield/CrossShield.prefab.json");
        group->shield.reset();
        Equip(c.type, c.level);
        group->Init();
        BaseShield* shield = Made();
        if (!c.kind) {
            EXPECT_EQ(shield, nullptr) << c.type;
        } else {
            ASSERT_NE(shield, nullptr) << c.type;
            EXPECT_EQ(shield->GetTypeName(), c.kind);
            EXPECT_EQ(shield->transform()->parent(), group->transform());
            EXPECT_EQ(static_cast<int32_t>(shield->type), c.type);
            EXPECT_EQ(shield->blood, c.health) << c.kind;
            EXPECT_EQ(shield->totalBlood, c.health) << c.kind;
            ASSERT_TRUE(shield->spark);
            EXPECT_FALSE(shield->spark->activeSelf()) << "the hit effect starts hidden";
            engine::Object::Destroy(shield->gameObject());
        }
        if (c.log)
            EXPECT_TRUE(engine::Log::Contains(c.log)) << c.type;
        else
            EXPECT_FALSE(engine::Log::Contains("ShipShieldGroup")) << c.type;
        Frame();
    }
}

// A shield of 100 hit by 30, 30 and 50 reports 0.7, 0.4 and -0.1 and breaks
// on the third hit; a hit after the break in the same frame passes.
TEST_F(ShieldTest, HitsReportTheShareAndTheThirdBreaksIt) {
    BaseShield* shield = Ring(100);
    engine::Ref<engine::GameObject> go = shield->gameObject();
    const glm::vec3 at(3, 0, 4);
    shield->Hurt(30, at);
    shield->Hurt(30, at);
    EXPECT_FALSE(shield->IsBroken());
    shield->Hurt(50, at);
    EXPECT_TRUE(shield->IsBroken());
    shield->Hurt(10, at);
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_FLOAT_EQ(shares[0], 0.7f);
    EXPECT_FLOAT_EQ(shares[1], 0.4f);
    EXPECT_FLOAT_EQ(shares[2], -0.1f);
    EXPECT_EQ(shield->blood, -10);
    Frame();
    EXPECT_FALSE(go) << "a broken shield is gone for the rest of the run";
}

// A hit away from the origin shows the hit effect there; one at the origin
// shows none; both pulse the ring to twice its size and back in 0.6 s.
TEST_F(ShieldTest, AHitPulsesTheRingAndShowsTheEffectAwayFromTheOrigin) {
    struct Case {
        glm::vec3 at;
        bool effect;
    };
    for (const Case& c : {Case{{0, 0, 0}, false}, Case{{5, 0, -2}, true}}) {
        BaseShield* shield = Ring(1000);
        shield->Hurt(1, c.at);
        EXPECT_EQ(shield->spark->activeSelf(), c.effect);
        if (c.effect) {
            EXPECT_EQ(shield->spark->transform()->position(), c.at);
        }
        Run(0.3);
        EXPECT_NEAR(shield->transform()->localScale().x, 2.0f, 0.1f);
        Run(0.32);
        EXPECT_FLOAT_EQ(shield->transform()->localScale().x, 1.0f);
        engine::Object::Destroy(shield->gameObject());
        Frame();
    }
}

// The rhombus and lion rings stand still; the others turn 5 degrees a second.
TEST_F(ShieldTest, RhombusAndLionStandStillTheOthersTurn) {
    std::vector<std::pair<BaseShield*, float>> rings;
    for (int32_t i = 0; i < 6; ++i) {
        const auto type = static_cast<ShieldType>(i);
        engine::GameObject* go = engine::GameObject::Create(ShieldTypeName(type));
        BaseShield* s = AddShieldKind(go, type);
        ASSERT_NE(s, nullptr);
        rings.emplace_back(s, type == ShieldType::RhombusShield || type == ShieldType::LionShield ? 0.0f : 5.0f);
    }
    Frame();  // their first frame
    Run(1.0);
    for (auto& [s, degrees] : rings) {
        const float turned = glm::degrees(glm::angle(s->transform()->rotation()));
        EXPECT_NEAR(turned, degrees, 0.2f) << s->GetTypeName();
    }
}

}  // namespace
