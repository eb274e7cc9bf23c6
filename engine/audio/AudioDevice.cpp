/*
 * Stands in for sound hardware: it steps the live sources in the Late phase and logs what they
 * start and stop. Sources add and remove themselves in their constructor and destructor and report
 * through Record. The queries read either that log (what was started) or the sources' current
 * state (what sounds now). The list does not own its sources, so each must be removed before it
 * dies.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The newest events are kept; older ones drop off in blocks.
constexpr size_t kMaxEvents = 20000;

// `iterating` is true while Update walks the sources and changes how Remove works; `installed`
// keeps the Late system from being added twice.
struct DeviceState {
    std::vector<AudioSource*> sources;
    std::vector<AudioEvent> events;
    bool iterating = false;
    bool installed = false;
};
DeviceState& State() {
    static DeviceState s;
    return s;
}

// The scale is 1 for the main clip and the one-shot's own otherwise: volume 0.5, scale 0.5 and
// listener 0.8 give 0.2.
float Audible(const AudioSource& s, float scale) {
    if (s.mute || !s.isActiveAndEnabled()) return 0;
    return s.volume() * scale * AudioListener::volume;
}

}  // namespace

const std::vector<AudioEvent>& AudioDevice::Events() { return State().events; }

void AudioDevice::ClearEvents() { State().events.clear(); }

const char* AudioDevice::KindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play: return "play";
        case AudioEvent::Kind::OneShot: return "oneshot";
        case AudioEvent::Kind::Stop: return "stop";
        case AudioEvent::Kind::End: return "end";
        case AudioEvent::Kind::Pause: return "pause";
        case AudioEvent::Kind::UnPause: return "unpause";
    }
    return "?";
}

std::vector<AudioVoice> AudioDevice::Sounding() {
    std::vector<AudioVoice> out;
    for (AudioSource* s : State().sources) {
        // A slot can be null while Update is walking the list, because Remove only blanks it then.
        if (!s || !s->gameObject()) continue;
        std::string path = s->transform()->GetPath();
        if (s->mPlaying && !s->mPaused && s->mClip) {
            float v = Audible(*s, 1);
            if (v > 0) out.push_back({s->mClip->name(), path, s->GetInstanceID(), s->mTime, v, s->loop, false});
        }
        // One-shots are listed even when the main clip is paused, since Pause does not hold them.
        for (const auto& o : s->mOneShots) {
            float v = Audible(*s, o.volumeScale);
            if (v > 0) out.push_back({o.clip->name(), path, s->GetInstanceID(), o.time, v, false, true});
        }
    }
    return out;
}

bool AudioDevice::IsSounding(const std::string& clip) { return CountSounding(clip) > 0; }

int32_t AudioDevice::CountSounding(const std::string& clip) {
    int32_t n = 0;
    for (const auto& v : Sounding())
        if (v.clip == clip) ++n;
    return n;
}

int32_t AudioDevice::CountStarted(const std::string& clip) {
    int32_t n = 0;
    for (const auto& e : State().events)
        if (e.clip == clip && (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot)) ++n;
    return n;
}

void AudioDevice::Update(float unscaledDelta) {
    auto& st = State();
    st.iterating = true;
    // Indexed, with the size read again each turn: a source added during the walk may reallocate
    // the vector, which would break iterators.
    for (size_t i = 0; i < st.sources.size(); ++i) {
        AudioSource* s = st.sources[i];
        if (!s || !s->isActiveAndEnabled()) continue;
        s->Advance(unscaledDelta);
    }
    st.iterating = false;
    std::erase(st.sources, nullptr);
}

void AudioDevice::Add(AudioSource* s) {
    auto& st = State();
    // The first source ever added hooks Update into the frame loop.
    if (!st.installed) {
        st.installed = true;
        World::Get().AddSystem(SystemPhase::Late, [] { AudioDevice::Update(Time::unscaledDeltaTime()); });
    }
    st.sources.push_back(s);
}

void AudioDevice::Remove(AudioSource* s) {
    auto& st = State();
    auto it = std::find(st.sources.begin(), st.sources.end(), s);
    if (it == st.sources.end()) return;
    // Erasing during the walk would shift the later sources down and make Update skip one; a
    // blanked slot keeps the indices and is swept up after the loop.
    if (st.iterating) *it = nullptr;
    else st.sources.erase(it);
}

void AudioDevice::Record(AudioEvent::Kind kind, const std::string& clip, const AudioSource* source) {
    auto& ev = State().events;
    // At 20000 events the oldest 5000 go at once, leaving 15000, so the costly shift happens once
    // per 5000 records and not on each.
    if (ev.size() >= kMaxEvents) ev.erase(ev.begin(), ev.begin() + kMaxEvents / 4);
    AudioEvent e;
    e.kind = kind;
    e.clip = clip;
    if (source && source->gameObject()) {
        e.source = source->transform()->GetPath();
        e.sourceId = source->GetInstanceID();
    }
    e.time = Time::unscaledTimeAsDouble();
    e.frame = Time::frameCount();
    // Must come before the move below, which empties e.source.
    Log::Trace(std::string("audio ") + KindName(kind) + " \"" + clip + "\" on " + e.source);
    ev.push_back(std::move(e));
}

}  // namespace engine
