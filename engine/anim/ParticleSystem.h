#pragma once
// Particle systems and effect objects. No particle is drawn; a system keeps
// the timing that game code looks at: it plays (emits) from Play until Stop,
// or, when it does not loop, until its duration has passed; its particles
// then live on for their lifetime (IsAlive), after which its stop action runs.
// An effect object is any object with systems on it and its children:
// Play and Stop reach the children's systems too unless asked not to.
//
// Emission counts the particles each frame gives off (a rate and timed
// bursts). With the collision module on, every frame that gives off
// particles tests the module's reach against the colliders of its layer mask
// (physics queries, triggers left out) and sends "OnParticleCollision" with
// each collider's object to the components of the system's object: one
// message per collider touched, per frame that emits.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/mesh/Renderer.h"
#include "engine/physics/LayerMask.h"

namespace engine {

enum class ParticleSystemStopBehavior : uint8_t { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemStopAction : uint8_t { None, Disable, Destroy, Callback };
// Where the particles reach: along the system's forward axis up to the first
// collider (Ray), or every collider within the reach around it (Sphere).
enum class ParticleCollisionShape : uint8_t { Ray, Sphere };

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

    struct Burst {
        float time = 0;  // seconds into the cycle
        int32_t count = 1;
        void VisitFields(Visitor& v) {
            v("time", time);
            v("count", count);
        }
    };
    // Stored as "emission": {"enabled", "rateOverTime", "bursts": [{"time", "count"}]}.
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles a second
        std::vector<Burst> bursts;
        void VisitFields(Visitor& v);
    };
    EmissionModule emission;

    // Stored as "collision": {"enabled", "shape", "reach", "collidesWith", "sendCollisionMessages"}.
    struct CollisionModule {
        bool enabled = false;
        ParticleCollisionShape shape = ParticleCollisionShape::Ray;
        float reach = 1;  // world units
        LayerMask collidesWith = LayerMask::Everything;
        bool sendCollisionMessages = true;
        void VisitFields(Visitor& v);
    };
    CollisionModule collision;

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
    // Particles given off since the last Play.
    int64_t particlesEmitted() const { return mEmitted; }
    // Gives off `count` particles at once (a collision test runs for them).
    void Emit(int32_t count);

    // Advances the system; the frame loop calls it.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State : uint8_t { Stopped, Playing, Paused };
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Finish();
    // Particles given off as the cycle runs from `from` to `to` seconds.
    int32_t Emission(float from, float to, float step);
    void Collide();

    State mState = State::Stopped;
    float mTime = 0;
    float mDelayLeft = 0;
    float mLingering = 0;  // seconds the last particles still live
    bool mPendingStopAction = false;
    int32_t mPlayCount = 0;
    int64_t mEmitted = 0;
    float mRateCarry = 0;  // part of a particle owed by the rate
};

// Draws a system's particles with its material.
class ParticleSystemRenderer : public Renderer {};

}  // namespace engine
