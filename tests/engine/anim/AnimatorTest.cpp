/*
 * Drives the animator and the particle systems through whole world steps and checks states, events
 * and timing after a known number of frames. The fixture resets the world and registers a small
 * controller parsed from JSON; a probe component on the animated object writes down the events
 * that the clips fire. With the default step of 0.1 s, frame counts translate directly into clip
 * times, so most expected numbers follow from the lengths and speeds in that JSON. Changing a
 * clip, a transition or the step therefore shifts the expectations of several tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Shared by all probes, so events from several objects land in one list; SetUp empties it before
// each test.
std::vector<std::string> gEvents;

class EventProbe : public Behaviour {
public:
    // Labels an event with the time in tenths of a second, so "Idle" at 0.5 s becomes "Idle@5".
    // Rounding hides the float error that builds up from adding 0.1 repeatedly.
    void OnAnimEvent(const std::string& s) {
        gEvents.push_back(s + "@" + std::to_string(std::lround(Time::time() * 10)));
    }
};
// The string registered here has to match the "function" key of the clip events, and the class
// name is what the built-from-data test puts in its JSON.
ENGINE_REGISTER(EventProbe) { r.Method("OnAnimEvent", &EventProbe::OnAnimEvent); }

// States without a "clip" key play the clip of their own name. PlayInt starts at 3, so "stand"
// does not leave for "die" until a test sets 5. "die" has no way out, and its speed of 2 turns a 2
// s clip into a 1 s state.
const char* kRole = R"({
  "name": "Role",
  "clips": [
    {"name": "stand", "length": 1, "loop": true,
     "events": [{"time": 0.5, "function": "OnAnimEvent", "parameter": "Idle"}]},
    {"name": "atk", "length": 0.8,
     "events": [{"time": 0.3, "function": "OnAnimEvent", "parameter": "Atk"}]},
    {"name": "die", "length": 2}
  ],
  "parameters": [{"name": "hit", "type": "Trigger"}, {"name": "PlayInt", "type": "Int", "default": 3}],
  "layers": [{"name": "Base Layer", "default": "stand",
    "states": [{"name": "stand"}, {"name": "atk", "tag": "attack"}, {"name": "die", "speed": 2}],
    "transitions": [
      {"from": "Any", "to": "atk", "conditions": [{"parameter": "hit", "mode": "If"}]},
      {"from": "stand", "to": "die", "conditions": [{"parameter": "PlayInt", "mode": "Equals", "threshold": 5}]},
      {"from": "atk", "to": "stand", "exitTime": 1}
    ]}]
})";

struct AnimFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        Clock::SetManual(WallClock::now());
        AnimatorController::ClearLibrary();
        std::vector<std::string> errors;
        auto c = AnimatorController::ParseText(kRole, "Role.json", errors);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its controller.
        ASSERT_TRUE(c) << (errors.empty() ? "" : errors.front());
        AnimatorController::Register("Anim/Role", c);
        gEvents.clear();
        // Lets a test search the log for its own messages without finding those of an earlier
        // test.
        Log::ClearLines();
    }
    void TearDown() override { World::Get().Reset(); }
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
    // The probe sits on the same object as the animator, which is where the clip events reach it.
    Animator* MakeRole() {
        GameObject* go = GameObject::Create("role");
        go->AddComponent<EventProbe>();
        auto* a = go->AddComponent<Animator>();
        a->SetController("Anim/Role");
        return a;
    }
};

TEST_F(AnimFixture, EventFiresOnceEachTimePlayPassesItsTime) {
    Animator* a = MakeRole();
    Frames(26);  // "stand" loops: 0.5, 1.5, 2.5
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Idle@5", "Idle@15", "Idle@25"}));

    // The clock stands at 2.6 s here, so three frames bring "atk" to its event at 0.3 s when the
    // time is 2.9 s.
    gEvents.clear();
    a->Play("atk");  // does not loop: one pass
    Frames(3);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Atk@29"}));
    // The explicit start time of 0 rewinds a state that is already playing. The event fires again
    // three frames later, at 3.2 s, and the five frames stop short of the 0.8 s end.
    a->Play("atk", 0, 0);  // from the start again
    Frames(5);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Atk@29", "Atk@32"}));
}

TEST_F(AnimFixture, TriggerAndIntegerMoveToTheirStates) {
    Animator* a = MakeRole();
    Frames(1);
    a->SetTrigger("hit");
    // Conditions are evaluated during a step, so the trigger takes effect after this frame and not
    // inside SetTrigger.
    Frames(1);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("atk"));
    EXPECT_TRUE(info.IsName("Base Layer.atk"));
    EXPECT_TRUE(info.IsTag("attack"));
    EXPECT_FALSE(a->GetBool("hit"));  // the trigger was used up
    Frames(8);  // "atk" ends (exit time 1) and leads back
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("stand"));

    a->SetInteger("PlayInt", 5);
    Frames(1);
    info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("die"));
    EXPECT_FLOAT_EQ(info.length, 1.0f);  // 2 s of clip at speed 2
    Frames(3);
    // Three frames of 0.1 s over a length of 1 s: the frame that took the transition adds no time
    // to the new state.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);
}

TEST_F(AnimFixture, PlayCrossFadeSpeedAndClipLengths) {
    Animator* a = MakeRole();
    EXPECT_FLOAT_EQ(a->GetClipLength("atk"), 0.8f);
    EXPECT_FLOAT_EQ(a->GetClipLength("missing"), 0.0f);
    ASSERT_EQ(a->runtimeAnimatorController()->animationClips().size(), 3u);

    // The third argument is normalized time, and it is readable at once, without a step in
    // between.
    a->Play("die", 0, 0.5f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    a->SetSpeed(0);
    Frames(5);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    a->SetSpeed(1);

    // A fade of 0.25 of "die" (1 s): the state left stays current until it ends.
    a->CrossFade("stand", 0.25f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("stand"));
    // The fade lasts 0.25 s, so 0.2 s leaves it running and the third frame, at 0.3 s, completes
    // it.
    Frames(2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("die"));
    Frames(1);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("stand"));

    a->Play("nowhere");
    EXPECT_TRUE(Log::Contains("no state named \"nowhere\""));
}

// Normalized time is time divided by length, which has no value for a length of 0; such a state
// has to count as finished or its exit time would never be reached.
TEST_F(AnimFixture, AClipOfNoLengthIsOverAtOnce) {
    std::vector<std::string> errors;
    auto c = AnimatorController::ParseText(R"({"clips": [{"name": "idle", "length": 1, "loop": true},
                                                          {"name": "blink", "length": 0}],
        "layers": [{"name": "Base Layer", "default": "idle", "states": [{"name": "idle"}, {"name": "blink"}],
                    "transitions": [{"from": "blink", "to": "idle", "exitTime": 1}]}]})",
                                           "Blink.json", errors);
    ASSERT_TRUE(c) << (errors.empty() ? "" : errors.front());
    GameObject* go = GameObject::Create("eye");
    auto* a = go->AddComponent<Animator>();
    a->SetController(c);
    a->Play("blink");
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    ASSERT_TRUE(info.IsName("blink"));
    EXPECT_FLOAT_EQ(info.length, 0.0f);
    EXPECT_GE(info.normalizedTime, 1.0f);  // done, not playing
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));  // its exit time has come
}

// No frame runs between the two SetActive calls, so the reset comes from the switch itself and not
// from a step.
TEST_F(AnimFixture, DisablingStartsOverFromTheDefaults) {
    Animator* a = MakeRole();
    a->SetInteger("PlayInt", 7);
    a->Play("atk");
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("stand"));
    EXPECT_EQ(a->GetInteger("PlayInt"), 3);
}

TEST_F(AnimFixture, BuiltFromDataAndCopied) {
    Json data = Json::parse(R"({"name": "bat", "components": [
        {"class": "EventProbe"},
        {"class": "Animator", "fields": {"controller": "Anim/Role", "speed": 2, "updateMode": "UnscaledTime"}}]})");
    std::vector<std::string> errors;
    GameObject* bat = ObjectBuilder::Build(data, "bat.prefab", nullptr, errors);
    ASSERT_TRUE(bat && errors.empty()) << (errors.empty() ? "" : errors.front());
    // Copied before any frame has run, so both animators start at 0 and must reach the same time.
    GameObject* copy = Instantiate(bat);
    // With scaled time stopped, progress can come only from the "UnscaledTime" mode given in the
    // data.
    Time::SetTimeScale(0);
    Frames(3);  // unscaled, at speed 2: 0.6 s into "stand"
    for (GameObject* go : {bat, copy}) {
        auto* a = go->GetComponent<Animator>();
        ASSERT_TRUE(a && a->runtimeAnimatorController());
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
    }
    EXPECT_EQ(gEvents.size(), 2u);  // "Idle" at 0.5 on each
}

// The messages give the path to the faulty key; states and transitions written without "layers"
// are reported under "(top)".
TEST_F(AnimFixture, BadControllerDataNamesTheKey) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"states": [{"name": "a", "clip": "nope"}]})", "Bad.json: (top).states[0].clip: no clip named \"nope\""},
        {R"({"clips": [{"name": "a"}], "states": [{"name": "a"}]})", "Bad.json: clips[0].length: missing"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
         "Bad.json: (top).transitions[0].to: no state named \"b\""},
        {R"({"parameters": [{"name": "p", "type": "Text"}], "states": [{"name": "a"}]})",
         "Bad.json: parameters[0].type: unknown type \"Text\""},
        {R"({"states": [)", "Bad.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(AnimatorController::ParseText(c.json, "Bad.json", errors));
        ASSERT_FALSE(errors.empty()) << c.json;
        // rfind from position 0 tests for a prefix, so a message may carry further detail after
        // the expected text, such as what the JSON parser says.
        EXPECT_EQ(errors.front().rfind(c.error, 0), 0u) << errors.front();
    }
}

TEST_F(AnimFixture, ParticleSystemsPlayWithChildrenAndStopAfterTheirDuration) {
    GameObject* effect = GameObject::Create("effect");
    // Kept inactive while it is put together, so that playOnAwake is already false when the effect
    // is switched on.
    effect->SetActive(false);
    auto* root = effect->AddComponent<ParticleSystem>();
    GameObject* child = GameObject::Create("sparks");
    child->transform()->SetParent(effect->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    for (auto* p : {root, sparks}) {
        p->main.playOnAwake = false;
        p->main.startLifetime = 0.5f;
    }
    root->main.loop = false;
    root->main.duration = 1;
    effect->SetActive(true);
    EXPECT_FALSE(root->isPlaying());

    root->Play();
    EXPECT_TRUE(root->isPlaying());
    EXPECT_TRUE(sparks->isPlaying());
    // One second uses up the root's duration, but particles born near its end live another 0.5 s,
    // until 1.5 s. Five more frames reach that point, and IsAlive(false) leaves out the child,
    // which still loops.
    Frames(10);
    EXPECT_FALSE(root->isPlaying());  // its duration is over
    EXPECT_TRUE(root->IsAlive(false));  // the last particles fade
    EXPECT_TRUE(sparks->isPlaying());   // loops
    Frames(5);
    EXPECT_FALSE(root->IsAlive(false));

    // The root has already run out; the call matters for the child, which Stop reaches as well.
    root->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    root->main.stopAction = ParticleSystemStopAction::Disable;
    // Plays the root without its child. It needs 1 s of duration and 0.5 s of fading before the
    // stop action can disable the object, and 16 frames pass that by one.
    root->Play(false);
    Frames(16);
    EXPECT_FALSE(effect->activeSelf());
}

}  // namespace
