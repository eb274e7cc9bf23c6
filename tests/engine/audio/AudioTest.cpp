/*
 * Runs audio sources on stepped time and checks both what sounds at a given moment and the event
 * log the device keeps. SetUp loads a catalogue that maps clip names to lengths in seconds, and
 * those lengths decide when a clip ends or loops. Source builds an object with a clip from that
 * catalogue, Frames moves time on, and Log turns the device's events into short lines to compare.
 * Later tests cover inactive objects and errors in catalogue or field data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct AudioFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        // The clock is fixed at the current wall time, so from here on the steps drive it rather
        // than real time.
        Clock::SetManual(WallClock::now());
        AudioClip::ClearCatalogue();
        ASSERT_TRUE(AudioClip::LoadCatalogue(R"({"Button": 0.3, "BGM_3": 60, "GetCoins": 0.5})", "clips.json").empty());
        AudioDevice::ClearEvents();
        Log::ClearLines();
    }
    void TearDown() override { World::Get().Reset(); }
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
    static AudioSource* Source(const char* name, const char* clip, bool loop = false) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(AudioClip::Find(clip));
        s->loop = loop;
        return s;
    }
    // Gives one "kind clip source" line per event, such as "play Button Effect". It shares its
    // name with the engine's Log, but a name before :: is looked up among types and namespaces
    // only, so Log::Contains still reaches the engine inside the tests.
    static std::vector<std::string> Log() {
        std::vector<std::string> out;
        for (const auto& e : AudioDevice::Events())
            out.push_back(std::string(AudioDevice::KindName(e.kind)) + " " + e.clip + " " + e.source);
        return out;
    }
};

TEST_F(AudioFixture, NonLoopingClipStopsSoundingAtItsLength) {
    AudioSource* effect = Source("Effect", "Button");
    AudioSource* music = Source("Music", "BGM_3", true);
    Time::SetTimeScale(0);  // sound runs on unscaled time
    effect->Play();
    music->Play();
    Frames(2);
    EXPECT_TRUE(AudioDevice::IsSounding("Button"));
    EXPECT_NEAR(effect->time(), 0.2f, 1e-5f);
    // The third step brings Button to its full length of 0.3 s, which ends it.
    Frames(1);
    EXPECT_FALSE(AudioDevice::IsSounding("Button"));
    EXPECT_FALSE(effect->isPlaying());
    Frames(700);  // past the music's 60 s: it loops
    EXPECT_TRUE(music->isPlaying());
    // 703 steps of 0.1 s make 70.3 s, less one round of 60 s. The tolerance is wider than above
    // because the rounding of many small steps adds up.
    EXPECT_NEAR(music->time(), 10.3f, 1e-2f);  // 70.3 s played
    // The music's loop leaves no line in the log.
    EXPECT_EQ(Log(), (std::vector<std::string>{"play Button Effect", "play BGM_3 Music", "end Button Effect"}));
}

TEST_F(AudioFixture, TheLogTellsWhatIsSoundingAndWhere) {
    AudioSource* music = Source("MusicRoot", "BGM_3", true);
    GameObject* effects = GameObject::Create("EffectRoot");
    auto* a = effects->AddComponent<AudioSource>();
    a->PlayOneShot(AudioClip::Find("GetCoins"));
    // Both one-shots overlap on one source and count as separate voices, each with its own volume.
    a->PlayOneShot(AudioClip::Find("GetCoins"), 0.5f);
    music->Play();
    Frames(1);

    std::vector<AudioVoice> now = AudioDevice::Sounding();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(AudioDevice::CountSounding("GetCoins"), 2);
    // The music is listed first though it was started last, so the voices are not in starting
    // order.
    EXPECT_EQ(now[0].clip, "BGM_3");
    EXPECT_EQ(now[0].source, "MusicRoot");
    EXPECT_TRUE(now[0].loop);
    EXPECT_FLOAT_EQ(now[2].volume, 0.5f);

    music->mute = true;
    // Muting hides the voice from IsSounding but the source goes on playing, and it adds nothing
    // to the event list. Pausing does add an event.
    EXPECT_FALSE(AudioDevice::IsSounding("BGM_3"));
    EXPECT_TRUE(music->isPlaying());
    music->mute = false;
    music->Pause();
    EXPECT_FALSE(AudioDevice::IsSounding("BGM_3"));
    music->UnPause();
    // One Stop ends both one-shots and logs a line for each. CountStarted still answers 2, as it
    // counts starts and not what sounds now.
    a->Stop();
    EXPECT_FALSE(AudioDevice::IsSounding("GetCoins"));
    EXPECT_EQ(AudioDevice::CountStarted("GetCoins"), 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"oneshot GetCoins EffectRoot", "oneshot GetCoins EffectRoot",
                                              "play BGM_3 MusicRoot", "pause BGM_3 MusicRoot",
                                              "unpause BGM_3 MusicRoot", "stop GetCoins EffectRoot",
                                              "stop GetCoins EffectRoot"}));
}

TEST_F(AudioFixture, SourcesOnInactiveObjectsAreSilent) {
    AudioSource* s = Source("Hidden", "Button");
    s->gameObject()->SetActive(false);
    // Play on an inactive object does not throw or queue the sound; it leaves a log message.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Log::Contains("is disabled or inactive"));

    // Stored values from data; playOnAwake plays when the object comes alive.
    Json data = Json::parse(R"({"name": "Jingle", "components": [
        {"class": "AudioSource", "fields": {"clip": "GetCoins", "volume": 0.4, "playOnAwake": true}}]})");
    std::vector<std::string> errors;
    GameObject* go = ObjectBuilder::Build(data, "jingle.prefab", nullptr, errors);
    ASSERT_TRUE(go && errors.empty());
    // No frame has been stepped yet, so the sound starts while the object is being built.
    EXPECT_TRUE(AudioDevice::IsSounding("GetCoins"));
    go->SetActive(false);
    EXPECT_FALSE(AudioDevice::IsSounding("GetCoins"));
}

TEST_F(AudioFixture, CatalogueAndClipFieldErrorsNameTheClip) {
    // Bad entries are reported one by one and do not stop the good one: Win is usable afterwards.
    auto errors = AudioClip::LoadCatalogue(R"({"Win": 2.5, "Bad": "long", "Neg": -1})", "more.json");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("more.json: clip \"Bad\""), std::string::npos);
    EXPECT_NE(errors[1].find("clip \"Neg\""), std::string::npos);
    ASSERT_TRUE(AudioClip::Find("Win"));
    EXPECT_FLOAT_EQ(AudioClip::Find("Win")->length(), 2.5f);
    // The catalogue must be a JSON object; a list gives an error.
    EXPECT_FALSE(AudioClip::LoadCatalogue("[1, 2]", "list.json").empty());

    Json data = Json::parse(R"({"name": "x", "components": [{"class": "AudioSource", "fields": {"clip": "Nope"}}]})");
    std::vector<std::string> fieldErrors;
    ObjectBuilder::Build(data, "x.prefab", nullptr, fieldErrors);
    ASSERT_FALSE(fieldErrors.empty());
    EXPECT_NE(fieldErrors[0].find("no audio clip named \"Nope\""), std::string::npos) << fieldErrors[0];
}

}  // namespace
