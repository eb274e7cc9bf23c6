/*
 * Plays two keyframed clips on a small object tree and checks the values they leave on it, then
 * feeds broken track data to the controller parser. The fixture parses the controller text,
 * registers it under a name and lets the animator look it up by that name, so registering has to
 * come before SetController. Time moves only through Frames, in steps of 0.1 s, which makes every
 * expected value a plain interpolation between two keys. The parser cases need no world and run
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

const char* kTip = R"({
  "clips": [
    {"name": "tip_in", "length": 0.4, "loop": true,
     "tracks": [{"path": "Icon", "property": "localPosition",
                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [0, 4, 0]}]}]},
    {"name": "tip_out", "length": 0.5,
     "tracks": [
       {"path": "", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]},
       {"path": "Icon", "property": "localScale",
        "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [0, 0, 0]}]},
       {"path": "Icon", "property": "alpha", "keys": [{"time": 0.1, "value": 1}, {"time": 0.3, "value": 0}]}]}
  ],
  "states": [{"name": "tip_in"}, {"name": "tip_out"}],
  "default": "tip_in"
})";

struct TracksFixture : ::testing::Test {
    GameObject* tip = nullptr;
    GameObject* icon = nullptr;
    Animator* animator = nullptr;
    void SetUp() override {
        // The world and the controller library outlive a single test, so both are emptied before
        // anything is registered.
        World::Get().Reset();
        AnimatorController::ClearLibrary();
        std::vector<std::string> errors;
        auto c = AnimatorController::ParseText(kTip, "Tip.json", errors);
        ASSERT_TRUE(c) << (errors.empty() ? "" : errors.front());
        AnimatorController::Register("Anim/Tip", c);
        tip = GameObject::Create("Tip");
        icon = GameObject::Create("Icon");
        icon->transform()->SetParent(tip->transform());
        // The alpha track on Icon is read back through this CanvasGroup.
        icon->AddComponent<CanvasGroup>();
        animator = tip->AddComponent<Animator>();
        animator->SetController("Anim/Tip");
    }
    void TearDown() override { World::Get().Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(0.1f);
    }
};

TEST_F(TracksFixture, AClipThatKeysActiveOffDeactivatesItsObjectAtItsEnd) {
    Frames(2);  // tip_in loops its move
    EXPECT_NEAR(icon->transform()->localPosition().y, 2.0f, 1e-4f);
    Frames(3);
    // Five frames make 0.5 s, which wraps past the 0.4 s length to 0.1 s: a quarter of the way to
    // 4 gives 1.
    EXPECT_NEAR(icon->transform()->localPosition().y, 1.0f, 1e-4f);

    animator->Play("tip_out");
    Frames(2);
    EXPECT_TRUE(tip->activeSelf());
    // At 0.2 s of 0.5 s the scale is 1 - 0.4 = 0.6, while alpha is halfway between its keys at 0.1
    // and 0.3.
    EXPECT_NEAR(icon->transform()->localScale().x, 0.6f, 1e-4f);
    EXPECT_NEAR(icon->GetComponent<CanvasGroup>()->alpha(), 0.5f, 1e-4f);
    Frames(2);
    EXPECT_TRUE(tip->activeSelf());
    // At 0.4 s the last alpha key has passed and its value holds.
    EXPECT_NEAR(icon->GetComponent<CanvasGroup>()->alpha(), 0.0f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_NEAR(icon->transform()->localScale().x, 0.0f, 1e-4f);

    // Shown again, the animator starts from its default state.
    tip->SetActive(true);
    Frames(1);
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("tip_in"));
}

TEST(AnimatorTracksData, BadTracksNameTheKey) {
    struct Case {
        const char* track;
        const char* error;
    };
    const Case cases[] = {
        {R"({"property": "colour", "keys": [{"time": 0, "value": 1}]})", "clips[0].tracks[0].property"},
        {R"({"property": "active", "keys": []})", "clips[0].tracks[0].keys"},
        {R"({"property": "localScale", "keys": [{"time": 0, "value": 2}]})", "clips[0].tracks[0].keys[0].value"},
        {R"({"property": "alpha", "keys": [{"time": 3, "value": 1}]})", "clips[0].tracks[0].keys[0].time"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        std::string text = std::string(R"({"clips": [{"name": "a", "length": 1, "tracks": [)") + c.track +
                           R"(]}], "states": [{"name": "a"}]})";
        EXPECT_FALSE(AnimatorController::ParseText(text, "bad.json", errors)) << c.track;
        // Stops here on an empty list, since front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(std::string("bad.json: ") + c.error), std::string::npos) << errors.front();
    }
}

}  // namespace
