/*
 * Models playback as bookkeeping: a source has one main clip with a play position, and a list of
 * one-shots over it with positions of their own. The play, pause and stop calls change that state
 * and report it to the device. The device calls back into Advance, which moves the positions on
 * and reports the clips that reach their end. A source stays on the device's list for its whole
 * life, enabled or not.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Slack in seconds for the end test, so summed float steps that land just short of the length
// still count as the end.
constexpr float kEps = 1e-5f;
using Kind = AudioEvent::Kind;

// A source started inside a frame starts advancing with the next one.
int32_t StartFrame() { return World::Get().InFrame() ? Time::frameCount() : -1; }
}  // namespace

AudioSource::AudioSource() { AudioDevice::Add(this); }

AudioSource::~AudioSource() { AudioDevice::Remove(this); }

void AudioSource::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("clip", mClip);
    v("loop", loop);
    v("volume", mVolume);
    v("mute", mute);
    v("pitch", mPitch);
    v("playOnAwake", playOnAwake);
    v("ignoreListenerPause", ignoreListenerPause);
    // Values just read went straight into the fields, so they pass through the setters here: a
    // stored volume of 1.5 becomes 1.
    if (v.Reading()) {
        SetVolume(mVolume);
        SetPitch(mPitch);
    }
}

void AudioSource::SetClip(AudioClipRef c) {
    // Changing the clip of a playing source stops it, as it would on a device.
    if (mPlaying && c != mClip) Stop();
    // Assigned after Stop, so that the Stop event still names the old clip.
    mClip = std::move(c);
}

// The finite test is needed because clamp lets NaN through; infinity ends up as 0, not 1.
void AudioSource::SetVolume(float v) { mVolume = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }
// A negative pitch is kept as given; Advance counts it as 0.
void AudioSource::SetPitch(float p) { mPitch = std::isfinite(p) ? p : 1.0f; }

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warn(std::string(what) + ": the audio source on \"" + (gameObject() ? gameObject()->name() : "?") +
              "\" is disabled or inactive; nothing plays");
    return false;
}

void AudioSource::Play() {
    // A disabled source logs a warning, but a missing clip on an enabled one is passed over
    // silently.
    if (!CanPlay("Play") || !mClip) return;
    mPlaying = true;
    mPaused = false;
    mTime = 0;
    mStartFrame = StartFrame();
    AudioDevice::Record(Kind::Play, mClip->name(), this);
}

void AudioSource::Stop() {
    // One event per voice: a main clip and two one-shots give three, an idle source none. They are
    // recorded before the state that names them is cleared.
    if (mPlaying) AudioDevice::Record(Kind::Stop, mClip ? mClip->name() : std::string(), this);
    for (const auto& o : mOneShots) AudioDevice::Record(Kind::Stop, o.clip->name(), this);
    mOneShots.clear();
    mPlaying = false;
    mPaused = false;
    mTime = 0;
}

void AudioSource::Pause() {
    if (!mPlaying || mPaused) return;
    mPaused = true;
    AudioDevice::Record(Kind::Pause, mClip ? mClip->name() : std::string(), this);
}

void AudioSource::UnPause() {
    if (!mPlaying || !mPaused) return;
    mPaused = false;
    AudioDevice::Record(Kind::UnPause, mClip ? mClip->name() : std::string(), this);
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c) {
        Log::Warn("PlayOneShot on \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
                  "\" without a clip; nothing plays");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // Each one-shot keeps its own start frame, so it skips the frame it began in independently of
    // the main clip.
    mOneShots.push_back({c, 0, std::max(0.0f, volumeScale), StartFrame()});
    AudioDevice::Record(Kind::OneShot, c->name(), this);
}

bool AudioSource::isPlaying() const { return (mPlaying && !mPaused) || !mOneShots.empty(); }

void AudioSource::SetTime(float seconds) {
    // Without a clip the length is 0, so any time asked for becomes 0.
    float len = mClip ? mClip->length() : 0.0f;
    mTime = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, len);
}

void AudioSource::Advance(float unscaledDelta) {
    if (AudioListener::pause && !ignoreListenerPause) return;
    const int32_t frame = Time::frameCount();
    const float step = unscaledDelta * std::max(0.0f, mPitch);
    // The start frame is skipped because its delta covers time before the clip began. A start
    // outside a frame stores -1 and so is not held back.
    if (mPlaying && !mPaused && mStartFrame != frame && mClip) {
        float len = mClip->length();
        mTime += step;
        if (mTime + kEps >= len) {
            if (loop) {
                // The overshoot carries into the next round: length 2, time 1.9 and step 0.3 give
                // 2.2, then 0.2. fmod also copes with a step longer than the clip.
                mTime = len > 0 ? std::fmod(mTime, len) : 0.0f;
                // A time of 1.999995 in a 2 second clip passes the end test through the slack, but
                // fmod leaves it unchanged, so it is set to 0 here.
                if (len - mTime < kEps) mTime = 0;
            } else {
                mPlaying = false;
                mTime = 0;
                AudioDevice::Record(Kind::End, mClip->name(), this);
            }
        }
    }
    // The index moves on only when nothing was erased, as erasing brings the next one-shot into
    // the same slot.
    for (size_t i = 0; i < mOneShots.size();) {
        OneShot& o = mOneShots[i];
        if (o.startFrame != frame) o.time += step;
        if (o.startFrame != frame && o.time + kEps >= o.clip->length()) {
            AudioDevice::Record(Kind::End, o.clip->name(), this);
            mOneShots.erase(mOneShots.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void AudioSource::OnEnable() {
    // Each call starts the clip again from 0, since OnDisable dropped the old position.
    if (playOnAwake && mClip) Play();
}

void AudioSource::OnDisable() {
    // A source that goes away falls silent.
    Stop();
}

ENGINE_REGISTER_CLASS(AudioSource);
ENGINE_REGISTER_CLASS(AudioListener);

}  // namespace engine
