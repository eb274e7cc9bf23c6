/*
 * Runs the clock of particle systems: enabled ones sit in one shared list, which a callback walks
 * after each update, calling Advance on them. Advance spends the start delay, moves the cycle
 * time, asks Emission how many particles are due and passes them to Emit, which may run a
 * collision test. When a cycle ends or Stop is called, StopSelf starts the lingering time, and
 * Finish then runs the stop action. Collision messages and stop actions call game code that may
 * disable or destroy systems, so the loops here hold Refs or recheck their state after such calls.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ClassRegistry.h"
#include "engine/core/EnumField.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

constexpr float kParticleEps = 1e-5f;

// Plain pointers, not owned: a system must take itself out through Unlist before it dies. While
// iterating is set, slots may be nulled but not erased.
struct SystemList {
    std::vector<ParticleSystem*> items;
    bool iterating = false;
    bool installed = false;
};
SystemList& Systems() {
    static SystemList l;
    return l;
}

void RunSystems() {
    auto& l = Systems();
    l.iterating = true;
    // Goes by index and reads the size anew each round, because a system enabled during the pass
    // is appended and may move the vector's storage. Such a system is advanced in the same pass.
    for (size_t i = 0; i < l.items.size(); ++i) {
        ParticleSystem* p = l.items[i];
        if (!p) continue;
        // Caught per system, so one that throws does not keep the others from advancing or leave
        // iterating set.
        try {
            p->Advance(p->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a particle system: ") + e.what());
        }
    }
    l.iterating = false;
    std::erase(l.items, nullptr);
}

// Called from both OnDisable and the destructor, so not finding the system is normal. During a
// pass the slot is only nulled, as erasing would shift the next system into an index already
// visited; RunSystems sweeps the nulls out at the end.
void Unlist(ParticleSystem* p) {
    auto& l = Systems();
    auto it = std::find(l.items.begin(), l.items.end(), p);
    if (it == l.items.end()) return;
    if (l.iterating) *it = nullptr;
    else l.items.erase(it);
}

}  // namespace

// The first system constructed installs the frame callback, and the flag keeps later ones from
// adding it again, which would advance the systems more than once a frame.
ParticleSystem::ParticleSystem() {
    auto& l = Systems();
    if (!l.installed) {
        l.installed = true;
        World::Get().AddSystem(SystemPhase::AfterUpdate, RunSystems);
    }
}

ParticleSystem::~ParticleSystem() { Unlist(this); }

void ParticleSystem::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("duration", main.duration);
    v("loop", main.loop);
    v("playOnAwake", main.playOnAwake);
    v("startDelay", main.startDelay);
    v("startLifetime", main.startLifetime);
    v("simulationSpeed", main.simulationSpeed);
    v("useUnscaledTime", main.useUnscaledTime);
    // The names follow the order of the enum's values; keep the two in step when adding one.
    VisitEnumByName(v, "stopAction", main.stopAction, {"None", "Disable", "Destroy", "Callback"});
    v("emission", emission);
    v("collision", collision);
}

void ParticleSystem::EmissionModule::VisitFields(Visitor& v) {
    v("enabled", enabled);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
}

void ParticleSystem::CollisionModule::VisitFields(Visitor& v) {
    v("enabled", enabled);
    VisitEnumByName(v, "shape", shape, {"Ray", "Sphere"});
    v("reach", reach);
    v("collidesWith", collidesWith);
    v("sendCollisionMessages", sendCollisionMessages);
}

void ParticleSystem::OnEnable() {
    auto& l = Systems();
    // The search keeps a system from being listed twice and so running at double speed.
    if (std::find(l.items.begin(), l.items.end(), this) == l.items.end()) l.items.push_back(this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    Unlist(this);
    // A deactivated system is stopped and cleared, without its stop action.
    mState = State::Stopped;
    mLingering = 0;
    mPendingStopAction = false;
    // The emitted count and the play count keep their values here; the next fresh start resets the
    // first and raises the second.
    mTime = 0;
}

// Resumes a paused system where it was, ignores one already playing, and otherwise starts afresh.
// Starting while old particles linger drops their remaining time and the stop action still owed
// for them.
void ParticleSystem::PlaySelf() {
    if (!isActiveAndEnabled()) return;
    if (mState == State::Playing) return;
    if (mState == State::Paused) {
        mState = State::Playing;
        return;
    }
    mState = State::Playing;
    mTime = 0;
    mDelayLeft = std::max(0.0f, main.startDelay);
    mLingering = 0;
    mPendingStopAction = false;
    mEmitted = 0;
    mRateCarry = 0;
    ++mPlayCount;
}

// A system already stopped reacts only to a clear, which cuts its lingering short. One that is
// playing or paused owes a stop action from here on: with a lifetime of 5 it lingers 5 simulated
// seconds, while a clear or a lifetime of 0 reaches Finish at once.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    if (mState == State::Stopped) {
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear && mLingering > 0) Finish();
        return;
    }
    mState = State::Stopped;
    mPendingStopAction = true;
    mLingering = behavior == ParticleSystemStopBehavior::StopEmitting ? std::max(0.0f, main.startLifetime) : 0.0f;
    if (mLingering <= 0) Finish();
}

void ParticleSystem::Finish() {
    mLingering = 0;
    if (!mPendingStopAction) return;
    // Dropped before the action runs, so an action that calls Stop or Clear on this system cannot
    // set it off a second time.
    mPendingStopAction = false;
    GameObject* go = gameObject();
    if (!go) return;
    switch (main.stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Disable: go->SetActive(false); break;
        case ParticleSystemStopAction::Destroy: Object::Destroy(go); break;
        case ParticleSystemStopAction::Callback: go->SendMessage("OnParticleSystemStopped"); break;
    }
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren || !gameObject()) {
        PlaySelf();
        return;
    }
    // Collected as Refs before any system is started, so that one destroyed on the way is skipped.
    std::vector<Ref<ParticleSystem>> all;
    for (auto* p : gameObject()->GetComponentsInChildren<ParticleSystem>()) all.emplace_back(p);
    for (auto& p : all)
        if (p) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    if (!withChildren || !gameObject()) {
        StopSelf(behavior);
        return;
    }
    // Stopping can run a stop action that disables or destroys objects in this very hierarchy, so
    // the systems are gathered first and each Ref is tested before use.
    std::vector<Ref<ParticleSystem>> all;
    for (auto* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) all.emplace_back(p);
    for (auto& p : all)
        if (p) p->StopSelf(behavior);
}

void ParticleSystem::Pause(bool withChildren) {
    auto pause = [](ParticleSystem* p) {
        if (p->mState == State::Playing) p->mState = State::Paused;
    };
    if (!withChildren || !gameObject()) return pause(this);
    // Plain pointers are enough here, since pausing changes one field and calls no other code.
    for (auto* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) pause(p);
}

// Acts only on a stopped system whose particles linger, and runs the stop action it still owes. A
// playing or paused system goes on unchanged.
void ParticleSystem::Clear(bool withChildren) {
    auto clear = [](ParticleSystem* p) {
        if (p->mState == State::Stopped && p->mLingering > 0) p->Finish();
    };
    if (!withChildren || !gameObject()) return clear(this);
    std::vector<Ref<ParticleSystem>> all;
    for (auto* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) all.emplace_back(p);
    for (auto& p : all)
        if (p) clear(p.get());
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem* p) { return p->mState != State::Stopped || p->mLingering > 0; };
    if (!withChildren || !gameObject()) return alive(this);
    for (auto* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (alive(p)) return true;
    return false;
}

// Takes the frame's time and scales it by the simulation speed, so a speed of 0 freezes the delay,
// the cycle and the lingering alike. A paused system matches neither branch and keeps its times.
void ParticleSystem::Advance(float deltaTime) {
    float d = deltaTime * main.simulationSpeed;
    if (d <= 0) return;
    if (mState == State::Playing) {
        if (mDelayLeft > 0) {
            mDelayLeft -= d;
            if (mDelayLeft > 0) return;
            // Time left over after the delay goes into the cycle: with 0.25 s of delay left and a
            // step of 0.4 s, the cycle starts with 0.15 s.
            d = -mDelayLeft;
            mDelayLeft = 0;
        }
        const float from = mTime;
        mTime += d;
        const int32_t born = Emission(from, mTime, d);
        bool ended = false;
        // Without a positive duration, a system that does not loop ends in its first emitting
        // frame, and a looping one runs on with a time that is never wrapped.
        if (main.duration <= 0 || mTime + kParticleEps >= main.duration) {
            if (main.loop) {
                if (main.duration > 0) mTime = std::fmod(mTime, main.duration);
            } else {
                mTime = std::max(0.0f, main.duration);
                ended = true;
            }
        }
        // The last frame's particles still count before the system stops.
        if (born > 0) {
            Ref<ParticleSystem> self(this);
            Emit(born);
            // Collision handlers may have destroyed, stopped or paused this system. Going on would
            // touch a dead object or stop a system whose state the handler has just set.
            if (!self || mState != State::Playing) return;
        }
        if (ended) StopSelf(ParticleSystemStopBehavior::StopEmitting);
    } else if (mState == State::Stopped && mLingering > 0) {
        mLingering -= d;
        if (mLingering <= kParticleEps) Finish();
    }
}

int32_t ParticleSystem::Emission(float from, float to, float step) {
    if (!emission.enabled) return 0;
    // Fractions carry over between frames so that the rate holds at any frame length: at 10 a
    // second and steps of 0.016 s each frame adds 0.16, and the seventh reaches 1.12, giving one
    // particle and leaving 0.12.
    mRateCarry += std::max(0.0f, emission.rateOverTime) * step;
    const float whole = std::floor(mRateCarry);
    mRateCarry -= whole;
    auto n = static_cast<int64_t>(whole);
    const bool wraps = main.loop && main.duration > 0 && to >= main.duration;
    for (const Burst& b : emission.bursts) {
        // A burst at the cycle's end of a looping system fires as the next cycle starts.
        if ((b.time >= from && b.time < to) || (wraps && b.time < to - main.duration)) n += std::max(0, b.count);
    }
    // Summed in 64 bits and capped, so large burst counts cannot overflow the result.
    return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

// Works in any state, as the play state is not checked. One call makes at most one collision test,
// whatever the count.
void ParticleSystem::Emit(int32_t count) {
    if (count <= 0) return;
    mEmitted += count;
    if (collision.enabled && collision.sendCollisionMessages) Collide();
}

void ParticleSystem::Collide() {
    GameObject* own = gameObject();
    Transform* t = transform();
    if (!own || !t || collision.reach <= 0) return;
    const glm::vec3 origin = t->position();
    std::vector<Ref<GameObject>> touched;
    // Leaves out the system's own object and keeps each other object once, so one with several
    // colliders in reach gets a single round of messages.
    auto add = [&](GameObject* g) {
        if (!g || g == own) return;
        for (auto& r : touched)
            if (r.get() == g) return;
        touched.emplace_back(g);
    };
    if (collision.shape == ParticleCollisionShape::Ray) {
        RaycastHit hit;
        if (Physics::Raycast(origin, t->forward(), hit, collision.reach, collision.collidesWith,
                             QueryTriggerInteraction::Ignore))
            add(hit.gameObject());
    } else {
        for (Collider* c : Physics::OverlapSphere(origin, collision.reach, collision.collidesWith,
                                                  QueryTriggerInteraction::Ignore))
            add(c->gameObject());
    }
    if (touched.empty()) return;
    // The name is copied because a handler may destroy the object while the log line below still
    // needs it.
    const std::string ownName = own->name();
    // A snapshot of the components, as handlers may add or remove some. Both sides are tested
    // again before each call, since an earlier handler may have destroyed either.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : own->Components()) receivers.emplace_back(c.get());
    for (auto& other : touched) {
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c || c->IsDestroying() || !other) continue;
            try {
                ClassRegistry::Get().Call(c, "OnParticleCollision", MessageArg::Of(other.get()));
            } catch (const std::exception& e) {
                Log::Error("Exception in OnParticleCollision on " + ownName + ": " + e.what());
            }
        }
    }
}

ENGINE_REGISTER_CLASS(ParticleSystem);
ENGINE_REGISTER_CLASS(ParticleSystemRenderer);

}  // namespace engine
