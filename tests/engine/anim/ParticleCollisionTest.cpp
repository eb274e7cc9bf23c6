/*
 * Checks which colliders a particle system reports to its own object, and how often. HitProbe
 * appends the name of each object it is told about to gHits, which the tests compare as an ordered
 * list. One test builds the emitter from prefab data with a sphere shape and a single burst, the
 * other from code with the default shape and a steady rate. Cubes placed around the origin serve
 * as targets, told apart by layer, distance and trigger flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Primitives.h"

using namespace engine;

namespace {

std::vector<std::string> gHits;

class HitProbe : public Behaviour {
public:
    void OnParticleCollision(GameObject* other) { gHits.push_back(other ? other->name() : "null"); }
};
// Registration lets prefab data name the class and lets the message find the method by its name.
ENGINE_REGISTER(HitProbe) { r.Method("OnParticleCollision", &HitProbe::OnParticleCollision); }

struct ParticleCollisionFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        gHits.clear();
        // Layer 8 corresponds to mask bit 1 << 8 = 256, the number the prefab below uses for
        // collidesWith.
        LayerMask::SetLayerName(8, "Monster");
    }
    void TearDown() override { World::Get().Reset(); }
    static GameObject* Cube(const std::string& name, const glm::vec3& at, int32_t layer) {
        GameObject* c = Primitives::CreatePrimitive(PrimitiveType::Cube);
        c->SetName(name);
        c->transform()->SetPosition(at);
        c->SetLayer(layer);
        return c;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(0.1f);
    }
};

TEST_F(ParticleCollisionFixture, ABurstSendsOneMessagePerColliderOnTheMask) {
    Cube("Monster A", {0, 0, 3}, 8);
    Cube("Monster B", {-3, 0, 0}, 8);
    Cube("Wall", {3, 0, 0}, 0);
    // Zone is on the masked layer and within reach, so being a trigger is what keeps it out of the
    // hits.
    Cube("Zone", {0, 3, 0}, 8)->GetComponent<BoxCollider>()->SetIsTrigger(true);

    auto prefab = Prefab::Parse(R"({"root": {"name": "Flame", "components": [
        {"class": "HitProbe"},
        {"class": "ParticleSystem", "fields": {"duration": 1, "loop": false, "startLifetime": 0.5,
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]},
            "collision": {"enabled": true, "shape": "Sphere", "reach": 5, "collidesWith": 256}}},
        {"class": "ParticleSystemRenderer", "fields": {"materials": []}}]}})", "flame.json");
    ASSERT_TRUE(prefab);
    GameObject* flame = Instantiate(*prefab);
    // Two seconds outlast the 1 s duration plus the 0.5 s lifetime, so a repeated burst or message
    // would show up.
    Frames(20);
    EXPECT_EQ(gHits, (std::vector<std::string>{"Monster A", "Monster B"}));
    EXPECT_EQ(flame->GetComponent<ParticleSystem>()->particlesEmitted(), 30);
    EXPECT_TRUE(flame->GetComponent<ParticleSystemRenderer>());
}

TEST_F(ParticleCollisionFixture, ARayStopsAtTheFirstColliderWhileTheSystemEmits) {
    Cube("Near", {0, 0, 2}, 8);
    Cube("Far", {0, 0, 4}, 8);
    GameObject* go = GameObject::Create("Flame");
    go->AddComponent<HitProbe>();
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 20;  // two a frame
    ps->collision.enabled = true;
    ps->collision.reach = 10;
    ps->collision.collidesWith = LayerMask::GetMask({"Monster"});
    Frames(3);
    // Two particles leave per frame, yet each frame gives one message. Far is within the reach of
    // 10 but stands behind Near.
    EXPECT_EQ(gHits, (std::vector<std::string>(3, "Near")));

    gHits.clear();
    ps->Stop();
    Frames(3);
    EXPECT_TRUE(gHits.empty());

    ps->Play();
    ps->collision.collidesWith = LayerMask::Nothing;
    Frames(2);
    EXPECT_TRUE(gHits.empty());
}

}  // namespace
