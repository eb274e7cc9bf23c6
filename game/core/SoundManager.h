#pragma once
// Music on one looping source and effects on a set of sources that grows
// whenever all are busy; sounds are played by catalogue id. The volume and
// the two switches live in the preferences "volume", "isMusicOn" and
// "isEffectOn".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "game/core/Callback.h"
#include "game/core/MonoSingleton.h"

namespace game {

enum class SoundType : int32_t { SoundMusic = 0, SoundEffect = 1 };

struct SoundInfo {
    std::string id;
    SoundType type = SoundType::SoundEffect;
    engine::AudioClipRef clip;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("type", type);
        v("clip", clip);
    }
};

class SoundManager : public MonoSingleton<SoundManager> {
public:
    // The catalogue, from the component's stored values.
    std::vector<SoundInfo> soundInfos;

    engine::Ref<engine::GameObject> musicRoot;
    engine::Ref<engine::AudioSource> musicAudio;
    engine::Ref<engine::GameObject> effectRoot;
    std::vector<engine::Ref<engine::AudioSource>> effectAudios;

    void VisitFields(engine::Visitor& v) override;
    void Awake() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

    // Plays the first catalogue entry of `id`; `callBack` runs after the
    // clip's length of game time, only when something was played. `isLoop`
    // and `volume` apply to effects only. An entry of an unknown kind throws
    // std::out_of_range.
    void Play(const std::string& id, bool isLoop = false, Action callBack = nullptr, float volume = 1);
    void Stop(const std::string& clipName);
    // Stops every looping effect (a level's sounds end with the level).
    void StopLoops();
    void SetPlayingAudioVolume(const std::string& clipName, float audioVolume);
    // The first effect source, in creation order, holding that clip.
    engine::AudioSource* GetAudioSource(const std::string& audioId) const;

    float Volume() const { return volume; }
    void SetVolume(float value);
    bool IsMusicOn() const { return isMusicOn; }
    void SetIsMusicOn(bool on);
    bool IsEffectOn() const { return isEffectOn; }
    // Effects already playing go on.
    void SetIsEffectOn(bool on) { isEffectOn = on; }

    // Writes the three preferences (without flushing the store).
    void SaveSettings() const;

    // Read directly by the settings dialog.
    float volume = 1;
    bool isMusicOn = true;
    bool isEffectOn = true;

private:
    engine::Routine CallBackAfter(float seconds, Action callBack);
    engine::AudioSource* FreeEffectSource();
};

}  // namespace game
