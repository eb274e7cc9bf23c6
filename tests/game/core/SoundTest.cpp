#include "CoreTestUtil.h"

#include <fstream>
#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundButton.h"
#include "game/core/SoundManager.h"

using namespace game;
using engine::AudioClip;
using engine::AudioDevice;
using engine::Preferences;

namespace {

class Sound : public core_test::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        AudioDevice::ClearEvents();
        sm = SoundManager::Instance();
        sm->soundInfos = {
            {"Button", SoundType::SoundEffect, AudioClip::Add("Button", 0.5f)},
            {"BGM_3", SoundType::SoundMusic, AudioClip::Add("BGM_3", 90.0f)},
            {"WarBGM1", SoundType::SoundMusic, AudioClip::Add("WarBGM1", 60.0f)},
        };
    }
    SoundManager* sm = nullptr;
};

}  // namespace

TEST_F(Sound, OverlappingEffectsGrowTheSourcesAndALaterOneReusesTheFirstIdle) {
    for (int i = 0; i < 3; ++i) sm->Play("Button");
    EXPECT_EQ(sm->effectAudios.size(), 3u);
    EXPECT_EQ(AudioDevice::CountSounding("Button"), 3);
    Run(1.0);
    sm->Play("Button");
    ASSERT_EQ(sm->effectAudios.size(), 3u);
    ASSERT_TRUE(sm->effectAudios[0] && sm->effectAudios[1]);
    EXPECT_TRUE(sm->effectAudios[0]->isPlaying());
    EXPECT_FALSE(sm->effectAudios[1]->isPlaying());
}

TEST_F(Sound, MusicPlayedWhileOffWaitsForTheSwitch) {
    sm->SetIsMusicOn(false);
    sm->Play("BGM_3");
    EXPECT_FALSE(AudioDevice::IsSounding("BGM_3"));
    sm->SetIsMusicOn(true);
    EXPECT_TRUE(AudioDevice::IsSounding("BGM_3"));
    EXPECT_TRUE(sm->musicAudio->loop);
}

TEST_F(Sound, TheSameMusicIsNotRestarted) {
    sm->Play("BGM_3");
    Run(2.0);
    sm->Play("BGM_3");
    EXPECT_EQ(AudioDevice::CountStarted("BGM_3"), 1);
    sm->Play("WarBGM1");
    EXPECT_FALSE(AudioDevice::IsSounding("BGM_3"));
    EXPECT_TRUE(AudioDevice::IsSounding("WarBGM1"));
}

TEST_F(Sound, TheCallbackRunsAfterTheClipOnlyWhenSomethingPlayed) {
    int calls = 0;
    sm->Play("Button", false, [&] { ++calls; });
    sm->Stop("Button");  // stopping does not cancel it
    Run(0.4);
    EXPECT_EQ(calls, 0);
    Run(0.2);
    EXPECT_EQ(calls, 1);
    sm->Play("Nope", false, [&] { ++calls; });
    sm->SetIsEffectOn(false);
    sm->Play("Button", false, [&] { ++calls; });
    sm->Play("BGM_3");
    sm->Play("BGM_3", false, [&] { ++calls; });  // already loaded
    Run(2.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(Sound, VolumeAndStopOfAnEffectWithoutASource) {
    sm->Play("Button", false, nullptr, 0.3f);
    auto* button = sm->GetAudioSource("Button");
    ASSERT_TRUE(button && sm->musicAudio);
    EXPECT_FLOAT_EQ(button->volume(), 0.3f);
    sm->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(sm->musicAudio->volume(), 0.8f);
    EXPECT_FLOAT_EQ(button->volume(), 0.8f);
    sm->Stop("BGM_3");
    EXPECT_TRUE(engine::Log::Contains("未找到 BGM_3"));
}

TEST_F(Sound, SettingsAreStoredOnFocusLossAndReadAtCreation) {
    sm->SetVolume(0.5f);
    sm->SetIsMusicOn(false);
    sm->SetIsEffectOn(false);
    engine::World::Get().SetFocus(false);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume", 1), 0.5f);
    EXPECT_EQ(Preferences::GetInt("isMusicOn", 1), 0);
    EXPECT_EQ(Preferences::GetInt("isEffectOn", 1), 0);
    engine::Object::Destroy(sm->gameObject());
    Frames(1);
    EXPECT_FALSE(SoundManager::Instance()->IsMusicOn());
}

TEST_F(Sound, ASoundButtonPlaysItsSoundOnClick) {
    auto* go = engine::GameObject::Create("Btn");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<SoundButton>();
    button->onClick().Invoke();
    EXPECT_EQ(AudioDevice::CountStarted("Button"), 1);
}

namespace {
class ShippedSounds : public core_test::CoreFixture {};
}  // namespace

TEST_F(ShippedSounds, EverySoundTheCodePlaysIsInTheShippedCatalogueWithAClip) {
    const std::filesystem::path install = STATION_INSTALL_DIR;
    AudioClip::ClearCatalogue();
    AudioDevice::ClearEvents();
    EXPECT_EQ(AudioClip::LoadCatalogueFile(install / "Resources/Audio/clips.json"), std::vector<std::string>{});
    // The sound manager as the first scene places it.
    std::ifstream in(install / "Scenes/Start.json");
    engine::Json scene = engine::Json::parse(in);
    engine::Json manager;
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "SoundManager") manager = o;
    ASSERT_FALSE(manager.is_null());
    auto prefab = engine::Prefab::Parse(engine::Json{{"root", manager}}.dump(), "Start.json");
    ASSERT_TRUE(prefab);
    auto* sm = engine::Instantiate(*prefab)->GetComponent<SoundManager>();
    ASSERT_TRUE(sm);

    const std::vector<std::string> ids = {
        "BGM_3", "BatAttack", "BatDeath", "BatHit", "Battle_2", "BeamOff", "BeamOn", "Blood_Warning", "Button",
        "CUTSCENES_BGM2", "CloseButton", "Close_Door", "Cutscenes_SetOut", "Cutscenes_Through2",
        "Cutscenes_Through_Over", "Electricity", "Explosive_attack", "Finish_Fireworks", "Firebrain_attack",
        "Flame_ejector", "Game_failure", "Game_victory", "GetCoins", "Knock", "Level_Up1", "Open_Door", "PickCoins",
        "PropSelection", "ReactPortal", "Right", "ScanComplete", "ScanProgress", "ShipAppears", "ShipAttack",
        "ShipBlast", "ShipInjured", "ShipJoin", "ShipLeave", "ShipLeft", "ShipWall", "ShowWindow", "SpikeAttack",
        "SpikeDeath", "SpikeHit", "StoneBroke", "StoneHit", "Talk", "TargetCompletion", "TortoiseAttack",
        "TortoiseDeath", "TortoiseHit", "Transfer_Complete", "Unlock", "WarBGM1", "Wave_son", "Win", "Wrong",
        "dagger_attack"};
    std::map<std::string, int> ended;
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        sm->Play(id, false, [&ended, id] { ++ended[id]; });
        EXPECT_EQ(AudioDevice::CountStarted(id), 1);
    }
    // Each callback comes after its clip's known length.
    Run(120.0);
    for (const auto& id : ids) EXPECT_EQ(ended[id], 1) << id;
}
