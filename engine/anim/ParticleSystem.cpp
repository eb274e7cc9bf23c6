#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr float kParticleEps = 1e-5f;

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
    for (size_t i = 0; i < l.items.size(); ++i) {
        ParticleSystem* p = l.items[i];
        if (!p) continue;
        try {
            p->Advance(p->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a particle system: ") + e.what());
        }
    }
    l.iterating = false;
    std::erase(l.items, nullptr);
}

void Unlist(ParticleSystem* p) {
    auto& l = Systems();
    auto it = std::find(l.items.begin(), l.items.end(), p);
    if (it == l.items.end()) return;
    if (l.iterating) *it = nullptr;
    else l.items.erase(it);
}

const char* kStopActions[] = {"None", "Disable", "Destroy", "Callback"};

}  // namespace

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
    std::string action = kStopActions[static_cast<int>(main.stopAction)];
    v("stopAction", action);
    if (!v.Reading()) return;
    for (int i = 0; i < 4; ++i)
        if (action == kStopActions[i]) {
            main.stopAction = static_cast<ParticleSystemStopAction>(i);
            return;
        }
    v.AddError("stopAction", "expected None, Disable, Destroy or Callback, not \"" + action + "\"");
}

void ParticleSystem::OnEnable() {
    auto& l = Systems();
    if (std::find(l.items.begin(), l.items.end(), this) == l.items.end()) l.items.push_back(this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    Unlist(this);
    // A deactivated system is stopped and cleared, without its stop action.
    mState = State::Stopped;
    mLingering = 0;
    mPendingStopAction = false;
    mTime = 0;
}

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
    ++mPlayCount;
}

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
    for (auto* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) pause(p);
}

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

void ParticleSystem::Advance(float deltaTime) {
    float d = deltaTime * main.simulationSpeed;
    if (d <= 0) return;
    if (mState == State::Playing) {
        if (mDelayLeft > 0) {
            mDelayLeft -= d;
            if (mDelayLeft > 0) return;
            d = -mDelayLeft;
            mDelayLeft = 0;
        }
        mTime += d;
        if (main.duration <= 0 || mTime + kParticleEps >= main.duration) {
            if (main.loop) {
                if (main.duration > 0) mTime = std::fmod(mTime, main.duration);
            } else {
                mTime = std::max(0.0f, main.duration);
                StopSelf(ParticleSystemStopBehavior::StopEmitting);
            }
        }
    } else if (mState == State::Stopped && mLingering > 0) {
        mLingering -= d;
        if (mLingering <= kParticleEps) Finish();
    }
}

ENGINE_REGISTER_CLASS(ParticleSystem);

}  // namespace engine
