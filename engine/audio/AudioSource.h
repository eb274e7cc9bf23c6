#pragma once
// Audio sources and the listener, playing through a null device: nothing is
// heard, but every source keeps its play time, which advances with the
// unscaled clock (sound does not slow with the time scale) times its pitch.
// A clip that does not loop ends at its length. The device (AudioDevice.h)
// logs what started and stopped on which source and tells what sounds now.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    // Stored: "clip" (a catalogue name), "loop", "volume", "mute", "pitch",
    // "playOnAwake", "ignoreListenerPause".
    void VisitFields(Visitor& v) override;

    const AudioClipRef& clip() const { return mClip; }
    void SetClip(AudioClipRef c);
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    float volume() const { return mVolume; }
    void SetVolume(float v);  // 0..1
    float pitch() const { return mPitch; }
    void SetPitch(float p);  // a pitch below 0 stands still

    // From the start (again, when already playing). Needs an enabled source on an active object.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever the source plays, once; Stop ends it too.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    // Playing and not paused (one-shots count).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const { return mTime; }
    void SetTime(float seconds);

    // Advances by unscaled seconds; the device calls it each frame.
    void Advance(float unscaledDelta);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioDevice;
    struct OneShot {
        AudioClipRef clip;
        float time = 0;
        float volumeScale = 1;
        int32_t startFrame = -1;
    };
    bool CanPlay(const char* what) const;

    AudioClipRef mClip;
    float mVolume = 1;
    float mPitch = 1;
    bool mPlaying = false;
    bool mPaused = false;
    float mTime = 0;
    int32_t mStartFrame = -1;  // the frame it started in does not advance it
    std::vector<OneShot> mOneShots;
};

// The ears of the scene; its volume scales every source, its pause holds
// every source that does not ignore it.
class AudioListener : public Behaviour {
public:
    static inline float volume = 1.0f;
    static inline bool pause = false;
};

}  // namespace engine
