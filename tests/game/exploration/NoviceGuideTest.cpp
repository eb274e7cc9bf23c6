// The guided novice level: the ground arrow's lay-out, and the guide's steps
// from goal zone to goal zone, the training kill and the scan.

#include <cmath>

#include "engine/mesh/Renderer.h"
#include "engine/physics/Collider.h"
#include "game/exploration/BaseStar.h"
#include "game/exploration/ButtleGuide.h"
#include "game/exploration/LevelGuideLayer.h"
#include "game/exploration/MapLine.h"
#include "game/exploration/MonsterPropertyKinds.h"
#include "game/exploration/ShipExplorer.h"
#include "game/exploration/TargetDetection.h"
#include "tests/game/exploration/LevelFixture.h"

using namespace exploration_test;

namespace {

// SetLine works on the ground plane, and the heading is the angle about y counted from +z: an end
// at +x gives 90, at -x gives -90, and straight back at -z gives 180. The last case keeps the
// direction and doubles the distance, so only the length and the two scales may change.
TEST(MapLineTest, TheHeadingLengthAndStretchFollowTheEnds) {
    struct Case {
        glm::vec3 end;
        float heading;
        float length;
    };
    const Case cases[] = {
        {{10, 0, 0}, 90, 10}, {{0, 0, 10}, 0, 10}, {{-10, 0, 0}, -90, 10}, {{0, 0, -10}, 180, 10}, {{0, 0, 20}, 0, 20},
    };
    for (const Case& c : cases) {
        engine::GameObject* go = engine::GameObject::Create("arrow");
        // The renderer and its material are in place before MapLine is added, because the texture
        // scale is later read back through the line's own material.
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<engine::Material>());
        auto* line = go->AddComponent<MapLine>();
        line->SetLine({0, 0, 0}, c.end);
        EXPECT_NEAR(line->CalLineAngle(), c.heading, 1e-3) << c.end.x << "," << c.end.z;
        EXPECT_NEAR(line->CalLineLong(), c.length, 1e-4);
        // The middle halfway between the ends, the z scale a tenth of the length.
        EXPECT_NEAR(glm::distance(go->transform()->position(), c.end * 0.5f), 0, 1e-3);
        EXPECT_NEAR(go->transform()->localScale().z, c.length * 0.1f, 1e-4);
        // The texture repeats by the same factor as the z scale, 1 for 10 units and 2 for 20, so a
        // longer arrow shows more of the pattern rather than a stretched one.
        EXPECT_NEAR(line->material->mainTextureScale().y, c.length * 0.1f, 1e-4);
        EXPECT_TRUE(line->isMove);
        engine::Object::DestroyImmediate(go);
    }
}

// A line without ground length has no direction. The first SetLine fixes a heading of -90, and the
// second must leave it alone and still give a usable position.
TEST(MapLineTest, EndsThatMeetKeepTheLastHeadingAndTheTextureScrolls) {
    engine::GameObject* go = engine::GameObject::Create("arrow");
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
    auto* line = go->AddComponent<MapLine>();
    line->SetLine({0, 0, 0}, {-10, 0, 0});
    // The two ends share x and z and differ only in height, 3 against 9, so height does not count
    // towards the heading.
    line->SetLine({5, 3, 5}, {5, 9, 5});
    EXPECT_NEAR(line->rotation.y, -90, 1e-3);
    EXPECT_FALSE(std::isnan(go->transform()->position().x));
    line->material->SetMainTextureOffset(line->resetOffset);
    // Update is called by hand to take single scroll steps. Started at resetOffset, the first
    // brings y to 0 and the second moves it to -0.01, so the scroll runs towards negative y.
    line->Update();
    EXPECT_NEAR(line->material->mainTextureOffset().y, 0, 1e-6);
    line->Update();
    EXPECT_NEAR(line->material->mainTextureOffset().y, -0.01f, 1e-6);
    engine::Object::DestroyImmediate(go);
}

// Builds a small level around a real ButtleGuide: five zones, three props and a ship. The tests
// push the guide on through trigger callbacks, scans and direct calls, then read the outcome from
// the active children, the arrow's end, the tips and the logged statistics.
class NoviceGuideTest : public LevelFixture {
protected:
    ButtleGuide* guide = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* ship = nullptr;
    engine::Collider* shipBody = nullptr;

    void SetUp() override {
        LevelFixture::SetUp();
        // The base fixture's stick is replaced by a RiskLayer from the prefab, so that Tip() can
        // look up the Bg/guideN nodes under it.
        engine::Object::DestroyImmediate(stick->gameObject());
        stick = ShippedLayer<RiskLayer>("risklayer_prefab.assetbundle/RiskLayer.prefab.json", LayerEnum::SceneLayer);
        stick->OnShow({});
        Write(install / "Resources/Prefabs/Risk/Guide/arrow.prefab.json",
              R"({"root": {"name": "arrow", "components": [{"class": "MeshRenderer"}, {"class": "MapLine"}]}})");
        root = engine::GameObject::Create("Level1_0");
        // The targets come first in this list because Zone(i) takes the child by index; a name put
        // before them would shift every zone.
        for (const char* name : {"Target1", "Target2", "Target3", "Target4", "Target5", "Star", "Monster", "Goods"}) {
            engine::GameObject* child = engine::GameObject::Create(name);
            child->transform()->SetParent(root->transform(), false);
            // Target5 gets no trigger and no TargetDetection, so Enter() may only be used for
            // zones 0 to 3. The tests end the last leg through TargetOver.
            if (std::string(name).rfind("Target", 0) == 0 && std::string(name) != "Target5") {
                child->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
                child->AddComponent<TargetDetection>();
            }
        }
        // The zones stand on the z axis at -200, -100, 0, 100 and 200, with the ship behind them
        // at -300.
        for (int32_t i = 0; i < 5; ++i) Zone(i)->transform()->SetPosition({0, 0, -200.0f + 100.0f * i});
        // The root is inactive while the guide is added, so that its targets are filled in before
        // activation sets it going.
        root->SetActive(false);
        guide = root->AddComponent<ButtleGuide>();
        for (int32_t i = 0; i < 5; ++i) guide->targets.emplace_back(Zone(i));
        root->SetActive(true);
        ship = engine::GameObject::Create("Ship");
        ship->SetTag("Ship");
        shipBody = ship->AddComponent<engine::SphereCollider>();
        engine::GameObject* explorer = engine::GameObject::Create("Explorer");
        explorer->transform()->SetParent(ship->transform(), false);
        explorer->AddComponent<ShipExplorer>();
        ship->transform()->SetPosition({0, 0, -300});
        Frame();
    }
    engine::GameObject* Zone(int32_t i) const { return root->transform()->GetChild(i)->gameObject(); }
    engine::GameObject* Child(const char* name) const { return root->transform()->Find(name)->gameObject(); }
    // Calls the trigger callback directly with the ship's collider. The ship itself does not move,
    // so the arrow's start stays at -300.
    void Enter(int32_t zone) { Zone(zone)->GetComponent<TargetDetection>()->OnTriggerEnter(shipBody); }
    bool Tip(int32_t i) const {
        return stick->transform()->Find("Bg/guide" + std::to_string(i))->gameObject()->activeSelf();
    }
    // Counts matching lines in the log, so an expected 1 proves both that the event was sent and
    // that it was not sent again.
    static size_t Sent(const std::string& text) { return engine::Log::Count("DoStatisticsEvent:User_Behavior," + text); }
};

// One walk through the whole guide. Each block starts from the state the block before it left, so
// the steps can't be reordered.
TEST_F(NoviceGuideTest, TheGoalsLeadFromPointToPointToTheMonsterTheStarAndTheExit) {
    // At the start: the first goal and its tip, the arrow from the ship to it.
    EXPECT_EQ(Sent("进入新手关"), 1u);
    EXPECT_EQ(guide->ship.get(), ship->transform());
    EXPECT_NE(guide->explorer.get(), nullptr);
    EXPECT_TRUE(Zone(0)->activeSelf());
    for (int32_t i = 1; i < 5; ++i) EXPECT_FALSE(Zone(i)->activeSelf()) << i;
    for (const char* hidden : {"Star", "Monster", "Goods"}) EXPECT_FALSE(Child(hidden)->activeSelf()) << hidden;
    EXPECT_TRUE(Tip(1));
    ASSERT_NE(guide->arrow.get(), nullptr);
    Frame();
    EXPECT_TRUE(guide->arrow->gameObject()->activeSelf());
    // Halfway between the ship at -300 and the first zone at -200.
    EXPECT_NEAR(guide->arrow->transform()->position().z, -250, 1e-3);

    // The first zone twice: the guide moves on once.
    Enter(0);
    Enter(0);
    EXPECT_EQ(Sent("完成第一步（移动）"), 1u);
    EXPECT_FALSE(Zone(0)->activeSelf());
    EXPECT_FALSE(Tip(1));
    EXPECT_TRUE(Tip(2));
    EXPECT_TRUE(Child("Goods")->activeSelf());
    EXPECT_EQ(guide->endPos.get(), Zone(1)->transform());
    EXPECT_TRUE(guide->isShowArrow);

    Enter(1);
    EXPECT_TRUE(Child("Monster")->activeSelf());
    EXPECT_EQ(guide->endPos.get(), Zone(2)->transform());
    EXPECT_FALSE(Tip(2));
    Enter(2);
    EXPECT_FALSE(Tip(3));
    // Reaching the third zone clears its tip but does not move the arrow's end; the kill does
    // that.
    EXPECT_EQ(guide->endPos.get(), Zone(2)->transform());

    // The training monster's death.
    guide->TargetOver();
    guide->Guide4();
    EXPECT_EQ(Sent("完成第二步（杀怪）"), 1u);
    EXPECT_TRUE(Child("Star")->activeSelf());
    EXPECT_EQ(guide->endPos.get(), Zone(3)->transform());

    // The first scan marks the novice level done; the guide then stops listening.
    BaseStar* star = Child("Star")->AddComponent<BaseStar>();
    UserData::Instance()->isChangeRiskGuide = false;
    Scan(star);
    EXPECT_TRUE(UserData::Instance()->isChangeRiskGuide);
    EXPECT_EQ(Sent("完成第三步（扫描）"), 1u);
    EXPECT_EQ(guide->endPos.get(), Zone(4)->transform());
    EXPECT_TRUE(guide->isShowArrow);
    // Lowered again by hand, because a guide that still listened would show itself by raising the
    // flag on the second scan.
    UserData::Instance()->isChangeRiskGuide = false;
    Scan(star);
    EXPECT_FALSE(UserData::Instance()->isChangeRiskGuide);

    // The exit hides the arrow.
    guide->TargetOver();
    EXPECT_FALSE(guide->arrow->gameObject()->activeSelf());
}

// The blood jumps past zero without ever being equal to it, and stays below zero afterwards. The
// guide must notice the death in the next frame, and must not react to it again later.
TEST_F(NoviceGuideTest, TheTrainingMonsterKilledInOneHitMovesTheGuideOnceInThatFrame) {
    engine::GameObject* training = engine::GameObject::Create("Training");
    training->transform()->SetParent(Child("Monster")->transform(), false);
    auto* property = training->AddComponent<StudProperty>();
    property->blood = 5;
    training->AddComponent<MonsterDieGuide>();
    // The guide hides the Monster node at the start, so it is shown here to let the training
    // monster beneath it run.
    Child("Monster")->SetActive(true);
    Frame();
    EXPECT_FALSE(Child("Star")->activeSelf());
    // 5 less 8 leaves -3.
    property->blood -= 8;
    Frame();
    EXPECT_EQ(Sent("完成第二步（杀怪）"), 1u);
    EXPECT_TRUE(Child("Star")->activeSelf());
    EXPECT_EQ(guide->endPos.get(), Zone(3)->transform());
    // The star is hidden by hand while the blood is still -3; a second report of the death would
    // show it again.
    Child("Star")->SetActive(false);
    Frame();
    EXPECT_FALSE(Child("Star")->activeSelf());
}

}  // namespace
