#pragma once
// Particle systems and effect objects. No particle is drawn; a system keeps
// the timing that game code looks at: it plays (emits) from Play until Stop,
// or, when it does not loop, until its duration has passed; its particles
// then live on for their lifetime (IsAlive), after which its stop action runs.
// An effect object is any object with systems on it and its children:
// Play and Stop reach the children's systems too unless asked not to.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {

enum class ParticleSystemStopBehavior : uint8_t { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemStopAction : uint8_t { None, Disable, Destroy, Callback };

class ParticleSystem : public Behaviour {
public:
    // The main settings, as stored in data under the same names.
    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        float startDelay = 0;
        float startLifetime = 5;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        // Run once the system has stopped and its particles are gone;
        // Callback sends "OnParticleSystemStopped" to the object.
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };
    MainModule main;

    ParticleSystem();
    ~ParticleSystem() override;
    void VisitFields(Visitor& v) override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emitting, or paused, or with particles still alive.
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const { return mState == State::Playing; }
    bool isEmitting() const { return mState == State::Playing && mDelayLeft <= 0; }
    bool isPaused() const { return mState == State::Paused; }
    bool isStopped() const { return mState == State::Stopped && mLingering <= 0; }
    // Seconds into the current cycle.
    float time() const { return mTime; }
    // How many times Play started this system (tests and the runner read it).
    int32_t playCount() const { return mPlayCount; }

    // Advances the system; the frame loop calls it.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State : uint8_t { Stopped, Playing, Paused };
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Finish();

    State mState = State::Stopped;
    float mTime = 0;
    float mDelayLeft = 0;
    float mLingering = 0;  // seconds the last particles still live
    bool mPendingStopAction = false;
    int32_t mPlayCount = 0;
};

}  // namespace engine
