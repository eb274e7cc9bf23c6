/*
 * Plays sounds by id: effects on a growing set of reusable sources, music on a single looping
 * source. Awake loads the settings and builds both roots under this object, so it has to run
 * before Play can find a source. Play looks the id up in soundInfos and branches on its kind. The
 * volume and the two switches live in memory and are written to the preferences when focus is lost
 * or the application quits.
 */
#include "game/core/SoundManager.h"

#include <stdexcept>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace game {

ENGINE_REGISTER_CLASS(SoundManager);

void SoundManager::VisitFields(engine::Visitor& v) {
    MonoSingleton<SoundManager>::VisitFields(v);
    v("soundInfos", soundInfos);
}

void SoundManager::Awake() {
    MonoSingleton<SoundManager>::Awake();
    volume = engine::Preferences::GetFloat("volume", 1.0f);
    isMusicOn = engine::Preferences::GetInt("isMusicOn", 1) != 0;
    isEffectOn = engine::Preferences::GetInt("isEffectOn", 1) != 0;

    auto* music = engine::GameObject::Create("MusicRoot");
    music->transform()->SetParent(transform(), false);
    music->transform()->SetLocalPosition(glm::vec3(0.0f));
    musicRoot = music;
    auto* source = music->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    musicAudio = source;

    auto* effects = engine::GameObject::Create("EffectRoot");
    effects->transform()->SetParent(transform(), false);
    effects->transform()->SetLocalPosition(glm::vec3(0.0f));
    effectRoot = effects;
}

void SoundManager::SaveSettings() const {
    engine::Preferences::SetFloat("volume", volume);
    engine::Preferences::SetInt("isMusicOn", isMusicOn ? 1 : 0);
    engine::Preferences::SetInt("isEffectOn", isEffectOn ? 1 : 0);
}

void SoundManager::OnApplicationFocus(bool focus) {
    if (!focus) SaveSettings();
}

void SoundManager::OnApplicationQuit() { SaveSettings(); }

// Reuses the first source that is not playing and adds one only when all are busy, so the set
// grows to the largest number of effects heard at once.
engine::AudioSource* SoundManager::FreeEffectSource() {
    for (const auto& s : effectAudios)
        if (s && !s->isPlaying()) return s.get();
    if (!effectRoot) return nullptr;
    auto* source = effectRoot->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    effectAudios.emplace_back(source);
    return source;
}

// The first entry with the id wins, and an unknown id is ignored without a log. Each early return
// also drops `callBack`, for example when effects are off or the same music is already set.
void SoundManager::Play(const std::string& id, bool isLoop, Action callBack, float volumeArg) {
    const SoundInfo* info = nullptr;
    for (const auto& s : soundInfos) {
        if (s.id == id) {
            info = &s;
            break;
        }
    }
    if (!info) return;
    if (!info->clip) {
        engine::Log::Error("SoundManager: the sound \"" + id + "\" has no clip in the clip catalogue");
        return;
    }
    float length = info->clip->length();
    switch (info->type) {
        case SoundType::SoundEffect: {
            if (!isEffectOn) return;
            engine::AudioSource* source = FreeEffectSource();
            if (!source) return;
            if (!source->clip() || source->clip()->name() != info->clip->name()) source->SetClip(info->clip);
            // Loop and volume are set on each play because a reused source still carries those of
            // its last sound.
            source->loop = isLoop;
            source->SetVolume(volumeArg);
            source->Play();
            break;
        }
        case SoundType::SoundMusic: {
            engine::AudioSource* source = musicAudio.get();
            if (!source) return;
            // The same music is not restarted, even when stopped.
            if (source->clip() && source->clip()->name() == info->clip->name()) return;
            source->SetClip(info->clip);
            // Kept for when music is switched on.
            if (!isMusicOn) return;
            source->Play();
            break;
        }
        default:
            throw std::out_of_range("SoundManager: the sound \"" + id + "\" has an unknown kind " +
                                    std::to_string(static_cast<int32_t>(info->type)));
    }
    // The wait is one clip length even for a looping effect, so the callback runs once, after the
    // first pass.
    if (callBack) StartCoroutine(CallBackAfter(length, std::move(callBack)));
}

engine::Routine SoundManager::CallBackAfter(float seconds, Action callBack) {
    co_yield engine::WaitForSeconds(seconds);
    callBack();
}

// Matches the name of the clip, not the sound's id, and returns the first such effect source
// whether or not it is playing. Music is not searched.
engine::AudioSource* SoundManager::GetAudioSource(const std::string& audioId) const {
    for (const auto& s : effectAudios)
        if (s && s->clip() && s->clip()->name() == audioId) return s.get();
    return nullptr;
}

void SoundManager::Stop(const std::string& clipName) {
    engine::AudioSource* source = GetAudioSource(clipName);
    if (!source) {
        engine::Log::Info("未找到 " + clipName);
        return;
    }
    source->Stop();
}

// Music loops too but is untouched here, since its source is not in effectAudios.
void SoundManager::StopLoops() {
    for (const auto& s : effectAudios)
        if (engine::AudioSource* source = s.get(); source && source->loop && source->isPlaying()) source->Stop();
}

void SoundManager::SetPlayingAudioVolume(const std::string& clipName, float audioVolume) {
    engine::AudioSource* source = GetAudioSource(clipName);
    if (source && source->isPlaying()) source->SetVolume(audioVolume);
}

// Overrides the volume given to each effect now on a source; the next Play on that source sets its
// own again.
void SoundManager::SetVolume(float value) {
    volume = value;
    if (musicAudio) musicAudio->SetVolume(value);
    for (const auto& s : effectAudios)
        if (s) s->SetVolume(value);
}

// Switching on plays the clip last set, including one that Play stored while music was off.
void SoundManager::SetIsMusicOn(bool on) {
    isMusicOn = on;
    engine::AudioSource* source = musicAudio.get();
    if (!source) return;
    if (!on) source->Stop();
    else if (source->clip()) source->Play();
}

}  // namespace game
