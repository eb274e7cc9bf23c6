// The guided level's goal zones: the ship flying into one closes its tip and
// moves the guide on, once.
#include "engine/core/ClassRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/exploration/ButtleGuide.h"
#include "game/exploration/TargetDetection.h"
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {

// Overrides the three steps to append their names only, so a test can compare both which steps
// were called and in what order, with none of the base bodies run.
class GuideRecorder : public game::ButtleGuide {
public:
    std::vector<std::string> calls;
    void TargetOver() override { calls.push_back("TargetOver"); }
    void Guide2() override { calls.push_back("Guide2"); }
    void Guide3() override { calls.push_back("Guide3"); }
};
ENGINE_REGISTER_CLASS(GuideRecorder);

namespace {

class TargetDetectionTest : public LevelFixture {};

TEST_F(TargetDetectionTest, EachZoneClosesItsTipAndStepsTheGuideOnlyOnTheFirstEntry) {
    struct Case {
        const char* zone;
        const char* tip;  // the tip it hides, none for a zone of another name
        std::vector<std::string> calls;
    };
    // Target3 and Target4 hide their tip without moving the guide, so an empty call list still
    // goes with a hidden zone. Start has no tip and must stay active.
    const Case cases[] = {
        {"GuideTarget1", "guide1", {"TargetOver", "Guide2"}},
        {"Target2", "guide2", {"TargetOver", "Guide3"}},
        {"Target3", "guide3", {}},
        {"Target4", "guide4", {}},
        {"Start", nullptr, {}},
    };
    engine::GameObject* bg = engine::GameObject::Create("Bg");
    bg->AddComponent<engine::RectTransform>();
    bg->transform()->SetParent(stick->transform(), false);
    for (const char* tip : {"guide1", "guide2", "guide3", "guide4"}) {
        engine::GameObject* go = engine::GameObject::Create(tip);
        go->AddComponent<engine::RectTransform>();
        go->transform()->SetParent(bg->transform(), false);
    }
    for (const Case& c : cases) {
        // Every case gets its own guide with an empty call list, and the zone hangs below it.
        engine::GameObject* guideGo = engine::GameObject::Create("Guide");
        auto* guide = guideGo->AddComponent<GuideRecorder>();
        engine::GameObject* zone = engine::GameObject::Create(c.zone);
        zone->transform()->SetParent(guideGo->transform(), false);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetSize({20, 20, 20});
        box->SetIsTrigger(true);
        zone->AddComponent<TargetDetection>();

        // The box reaches 10 from its centre and the sphere has radius 2, so at z = 100 the ship
        // is well clear, and at z = 0 it is inside.
        engine::GameObject* ship = engine::GameObject::Create("Ship");
        ship->SetTag("Ship");
        ship->AddComponent<engine::Rigidbody>()->isKinematic = true;
        ship->AddComponent<engine::SphereCollider>()->SetRadius(2);
        ship->transform()->SetPosition({0, 0, 100});
        Frames(2);
        // In, out and in again.
        for (float z : {0.0f, 100.0f, 0.0f}) {
            // The calls are compared only after all three moves, so a second entry that stepped
            // the guide again would show up as extra names.
            ship->transform()->SetPosition({0, 0, z});
            Frames(2);
        }
        EXPECT_EQ(guide->calls, c.calls) << c.zone;
        if (c.tip) {
            EXPECT_FALSE(zone->activeSelf()) << c.zone;
            EXPECT_FALSE(bg->transform()->Find(c.tip)->gameObject()->activeSelf()) << c.zone;
            // The tips are shared by the whole loop, so the hidden one is shown again.
            bg->transform()->Find(c.tip)->gameObject()->SetActive(true);
        } else {
            EXPECT_TRUE(zone->activeSelf());
        }
        // Start's zone is still active at this point, and would meet the next ship if it stayed.
        engine::Object::DestroyImmediate(ship);
        engine::Object::DestroyImmediate(guideGo);
    }
}

}  // namespace
}  // namespace exploration_test
