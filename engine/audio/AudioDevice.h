#pragma once
// The null audio device: it advances every source with the unscaled clock
// (the frame loop's Late phase) and records what played, so that tests and
// the scripted runner can ask what was heard and what sounds now.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

struct AudioEvent {
    enum class Kind : uint8_t { Play, OneShot, Stop, End, Pause, UnPause };
    Kind kind = Kind::Play;
    std::string clip;
    std::string source;  // the source's object path, "a/b/c"
    int32_t sourceId = 0;
    double time = 0;  // unscaled seconds since start-up
    int32_t frame = 0;
};

struct AudioVoice {
    std::string clip;
    std::string source;
    int32_t sourceId = 0;
    float time = 0;    // seconds into the clip
    float volume = 0;  // after mute, the source's volume and the listener's
    bool loop = false;
    bool oneShot = false;
};

class AudioDevice {
public:
    // What happened, oldest first (a bounded window of the latest events).
    static const std::vector<AudioEvent>& Events();
    static void ClearEvents();
    // Voices playing now that can be heard (not paused, not muted, volume above 0).
    static std::vector<AudioVoice> Sounding();
    static bool IsSounding(const std::string& clip);
    static int32_t CountSounding(const std::string& clip);
    // How many times a clip was started (Play or PlayOneShot) since the events were cleared.
    static int32_t CountStarted(const std::string& clip);

    static const char* KindName(AudioEvent::Kind kind);

    // Advances every source; the frame loop calls it.
    static void Update(float unscaledDelta);

    // Used by the sources.
    static void Add(AudioSource* s);
    static void Remove(AudioSource* s);
    static void Record(AudioEvent::Kind kind, const std::string& clip, const AudioSource* source);
};

}  // namespace engine
