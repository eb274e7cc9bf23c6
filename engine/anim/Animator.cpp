/*
 * Plays a controller's states on a game object, layer by layer, and calls the methods named by
 * clip events. Enabled animators sit in one shared list that a system walks after Update,
 * advancing each: states move, due events fire, tracks are applied, then transitions are tried if
 * no fade is running. Play, the cross-fades and transitions all start a state through Enter. Layer
 * and parameter values are kept in vectors indexed like the controller's own. Events can run
 * arbitrary code, so after them the code checks that the animator and its controller are still the
 * same before going on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Frame times add up a little short or long; event times get this margin.
constexpr float kEps = 1e-5f;
// A frame that spans many loops of a short clip fires at most this many passes of an event.
constexpr int kMaxPassesPerFrame = 32;

// Passes played; a state of no length is over as soon as it is entered.
float Normalized(const AnimatorStateData& s, float time) { return s.length > 0 ? time / s.length : 1.0f; }

// While iterating is set, items may hold null entries left by Unlist. installed records that the
// system has been added, which happens once.
struct AnimatorList {
    std::vector<Animator*> items;
    bool iterating = false;
    bool installed = false;
};
AnimatorList& List() {
    static AnimatorList l;
    return l;
}

void RunAnimators() {
    auto& l = List();
    l.iterating = true;
    // Walks by index and reads the size again each turn, because an event may enable another
    // animator and make the vector grow. One added during the walk is advanced in the same frame.
    for (size_t i = 0; i < l.items.size(); ++i) {
        Animator* a = l.items[i];
        if (!a) continue;
        float dt = a->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        // Caught per animator, so an exception in one does not keep the rest from advancing.
        try {
            a->Advance(dt);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in an animator: ") + e.what());
        }
    }
    l.iterating = false;
    // The gaps can be closed only now that no index into the list is in use.
    std::erase(l.items, nullptr);
}

// Takes an animator off the list, and does nothing if it is not there. During a walk the entry is
// nulled instead of erased: erasing index 2 would move entry 3 into its place, and the loop would
// go on to 3 and miss it.
void Unlist(Animator* a) {
    auto& l = List();
    auto it = std::find(l.items.begin(), l.items.end(), a);
    if (it == l.items.end()) return;
    if (l.iterating) *it = nullptr;
    else l.items.erase(it);
}

std::string Owner(const Component* c) {
    return c->gameObject() ? "\"" + c->gameObject()->name() + "\"" : std::string("(no object)");
}

}  // namespace

// The first animator constructed adds the system that drives them all; later ones find it
// installed.
Animator::Animator() {
    auto& l = List();
    if (!l.installed) {
        l.installed = true;
        World::Get().AddSystem(SystemPhase::AfterUpdate, RunAnimators);
    }
}

// The list holds raw pointers, so a destroyed animator must not stay on it.
Animator::~Animator() { Unlist(this); }

void Animator::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    // The visitor works on a copy, so that after reading, the new name can still be compared with
    // the old one.
    std::string controller = mControllerName;
    v("controller", controller);
    v("speed", mSpeed);
    std::string mode = mUpdateMode == AnimatorUpdateMode::UnscaledTime ? "UnscaledTime" : "Normal";
    v("updateMode", mode);
    v("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
    if (!v.Reading()) return;
    if (mode == "Normal") mUpdateMode = AnimatorUpdateMode::Normal;
    else if (mode == "UnscaledTime") mUpdateMode = AnimatorUpdateMode::UnscaledTime;
    else v.AddError("updateMode", "expected \"Normal\" or \"UnscaledTime\", not \"" + mode + "\"");
    // Setting a controller resets play, so it is done only when the name changed or when a name is
    // stored whose controller was not found before.
    if (controller != mControllerName || (!controller.empty() && !mController)) {
        if (controller.empty()) SetController(std::shared_ptr<const AnimatorController>());
        else SetController(controller);
    }
}

// Takes the name from the controller, and null clears both. Play restarts from the defaults even
// if the same controller is given again.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    mController = std::move(controller);
    mControllerName = mController ? mController->name() : std::string();
    // Known by its name from now on, so copies of this object find it.
    if (mController && !mControllerName.empty()) {
        auto known = AnimatorController::Find(mControllerName);
        // A controller already registered under this name is left in place; this animator still
        // plays the one it was given.
        if (!known) AnimatorController::Register(mControllerName, mController);
    }
    ResetToDefaults();
}

void Animator::SetController(const std::string& name) {
    mController = AnimatorController::Find(name);
    // The name is kept even when nothing was found, so it is still written out and VisitFields can
    // try the lookup again.
    mControllerName = name;
    ResetToDefaults();
}

// Rebuilds layers and parameters in the controller's order, so one index serves both sides.
// Without a controller both stay empty and layerCount() is 0. Running fades and set triggers are
// lost.
void Animator::ResetToDefaults() {
    mLayers.clear();
    mParams.clear();
    if (!mController) return;
    for (const auto& p : mController->parameters()) mParams.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& layer : mController->layers()) {
        LayerState s;
        // A layer without states gets -1, which Advance skips.
        s.current.state = layer.states.empty() ? -1 : layer.defaultState;
        mLayers.push_back(s);
    }
}

void Animator::OnEnable() {
    auto& l = List();
    // Listing an animator twice would advance it twice per frame.
    if (std::find(l.items.begin(), l.items.end(), this) == l.items.end()) l.items.push_back(this);
    // Enabled again after a pause: start over, unless asked to keep the state.
    // (The first time, what was played while the object was being set up stays.)
    if (mWasEnabled && !keepAnimatorStateOnDisable) ResetToDefaults();
    mWasEnabled = true;
}

void Animator::OnDisable() { Unlist(this); }

// Finds the layer and state index for a name. A negative layer searches from 0 upwards and takes
// the first match; otherwise only the given layer is searched. On failure it logs, returns -1 and
// leaves *state untouched.
int32_t Animator::ResolveLayer(const std::string& stateName, int32_t layer, int32_t* state, const char* caller) const {
    if (!mController) {
        Log::Warn(std::string("Animator on ") + Owner(this) + " has no controller; " + caller + "(\"" + stateName +
                  "\") ignored");
        return -1;
    }
    const auto& layers = mController->layers();
    if (layer >= static_cast<int32_t>(layers.size())) {
        Log::Warn(std::string("Animator on ") + Owner(this) + ": " + caller + "(\"" + stateName + "\"): no layer " +
                  std::to_string(layer));
        return -1;
    }
    for (int32_t l = layer < 0 ? 0 : layer; l < static_cast<int32_t>(layers.size()); ++l) {
        int32_t s = layers[l].FindState(stateName);
        if (s >= 0) {
            *state = s;
            return l;
        }
        if (layer >= 0) break;
    }
    Log::Warn(std::string("Animator on ") + Owner(this) + ": " + caller + ": no state named \"" + stateName + "\"");
    return -1;
}

// Starts a state at the given time, never before 0. The new Playing is fresh, so events exactly at
// its start time will fire. With a fade it becomes next while current plays on; a fade already
// running loses its next state and starts counting from 0 again.
void Animator::Enter(int32_t layer, int32_t state, float seconds, float fadeSeconds) {
    LayerState& L = mLayers[layer];
    Playing p;
    p.state = state;
    p.time = std::max(0.0f, seconds);
    // With no fade time, or nothing to fade from, the state takes over at once.
    if (fadeSeconds <= 0 || L.current.state < 0) {
        L.current = p;
        L.next = Playing{};
        L.fadeDuration = L.fadeElapsed = 0;
    } else {
        L.next = p;
        L.fadeDuration = fadeSeconds;
        L.fadeElapsed = 0;
    }
}

void Animator::Play(const std::string& stateName, int32_t layer, float normalizedTime) {
    // Like a disabled animator in the engine we stand for, an inactive one ignores Play.
    if (!isActiveAndEnabled()) return;
    int32_t state = -1;
    int32_t l = ResolveLayer(stateName, layer, &state, "Play");
    if (l < 0) return;
    const LayerState& L = mLayers[l];
    // Asking for the state that already plays changes nothing, so callers may repeat Play each
    // frame. An explicit time restarts it, and so does a call during a fade, which ends the fade.
    if (normalizedTime == kNoTime && L.current.state == state && L.next.state < 0) return;
    float len = mController->layers()[l].states[state].length;
    // Turns the fraction into seconds of the state's own length: 0.5 of a 2 s state starts at 1 s.
    Enter(l, state, (normalizedTime == kNoTime ? 0.0f : normalizedTime) * len, 0);
}

void Animator::PlayInFixedTime(const std::string& stateName, int32_t layer, float fixedTime) {
    if (!isActiveAndEnabled()) return;
    int32_t state = -1;
    int32_t l = ResolveLayer(stateName, layer, &state, "PlayInFixedTime");
    if (l < 0) return;
    const LayerState& L = mLayers[l];
    if (fixedTime == kNoTime && L.current.state == state && L.next.state < 0) return;
    Enter(l, state, fixedTime == kNoTime ? 0.0f : fixedTime, 0);
}

void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration, int32_t layer,
                         float normalizedTimeOffset) {
    if (!isActiveAndEnabled()) return;
    int32_t state = -1;
    int32_t l = ResolveLayer(stateName, layer, &state, "CrossFade");
    if (l < 0) return;
    const LayerState& L = mLayers[l];
    const auto& states = mController->layers()[l].states;
    if (normalizedTimeOffset == kNoTime && L.current.state == state && L.next.state < 0) return;
    // This length already includes the state's speed. A 2 s state at speed 2 lasts 1 s, so a
    // duration of 0.25 fades for 0.25 s. With no current state it is 0, and the new state is
    // entered at once.
    float fromLength = L.current.state >= 0 ? InfoOf(l, L.current).length : 0.0f;
    float offset = normalizedTimeOffset == kNoTime ? 0.0f : normalizedTimeOffset;
    Enter(l, state, offset * states[state].length, normalizedTransitionDuration * fromLength);
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float transitionSeconds, int32_t layer,
                                    float fixedTimeOffset) {
    if (!isActiveAndEnabled()) return;
    int32_t state = -1;
    int32_t l = ResolveLayer(stateName, layer, &state, "CrossFadeInFixedTime");
    if (l < 0) return;
    // Unlike CrossFade, this has no early return for a state already playing: it fades into a new
    // run of the same state.
    Enter(l, state, fixedTimeOffset == kNoTime ? 0.0f : fixedTimeOffset, transitionSeconds);
}

// ---- parameters ----

int32_t Animator::Param(const std::string& name, AnimatorParameterType type, const char* caller) const {
    // Indexed by the enum's value, so the order must match AnimatorParameterType.
    static const char* kTypes[] = {"Float", "Int", "Bool", "Trigger"};
    int32_t i = mController ? mController->FindParameter(name) : -1;
    if (i < 0) {
        Log::Warn(std::string("Animator on ") + Owner(this) + ": " + caller + ": no parameter named \"" + name + "\"");
        return -1;
    }
    if (i >= static_cast<int32_t>(mParams.size())) return -1;
    // A wrong type counts as a failure like an unknown name: setters then change nothing and
    // getters return 0 or false.
    if (mController->parameters()[i].type != type) {
        Log::Warn(std::string("Animator on ") + Owner(this) + ": " + caller + ": parameter \"" + name + "\" is a " +
                  kTypes[static_cast<int>(mController->parameters()[i].type)] + ", not a " +
                  kTypes[static_cast<int>(type)]);
        return -1;
    }
    return i;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int32_t i = Param(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) mParams[i].f = value;
}
void Animator::SetInteger(const std::string& name, int32_t value) {
    if (int32_t i = Param(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) mParams[i].i = value;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int32_t i = Param(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) mParams[i].b = value;
}
void Animator::SetTrigger(const std::string& name) {
    // Triggers share the bool slot. The value stays set until a transition uses it, ResetTrigger
    // clears it or the animator is reset.
    if (int32_t i = Param(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) mParams[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int32_t i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) mParams[i].b = false;
}
float Animator::GetFloat(const std::string& name) const {
    int32_t i = Param(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? mParams[i].f : 0.0f;
}
int32_t Animator::GetInteger(const std::string& name) const {
    int32_t i = Param(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? mParams[i].i : 0;
}
bool Animator::GetBool(const std::string& name) const {
    // A trigger reads as the bool it is until a transition uses it.
    int32_t i = mController ? mController->FindParameter(name) : -1;
    // Handled before Param, which would log a trigger as a type mismatch with Bool.
    if (i >= 0 && i < static_cast<int32_t>(mParams.size()) &&
        mController->parameters()[i].type == AnimatorParameterType::Trigger)
        return mParams[i].b;
    i = Param(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && mParams[i].b;
}
bool Animator::HasParameter(const std::string& name) const {
    return mController && mController->FindParameter(name) >= 0;
}

// ---- queries ----

int32_t Animator::StringToHash(const std::string& name) {
    // 32-bit FNV-1a over the bytes of the name. The arithmetic is unsigned so that overflow wraps,
    // and unsigned char keeps bytes above 127, as in UTF-8 names, from being sign-extended. The
    // result may be negative after the cast.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// The state's speed times its multiplier parameter, or times 1 if it has none: speed 2 with a
// parameter of 1.5 gives 3. The animator's own speed is not included; Advance applies that to the
// step.
float Animator::StateSpeed(const AnimatorStateData& s) const {
    float m = s.speedParameter >= 0 && s.speedParameter < static_cast<int32_t>(mParams.size())
                  ? mParams[s.speedParameter].f
                  : 1.0f;
    return s.speed * m;
}

AnimatorStateInfo Animator::InfoOf(int32_t layer, const Playing& p) const {
    AnimatorStateInfo info;
    // With no state the defaults are returned; their empty name and tag make IsName and IsTag
    // false.
    if (!mController || p.state < 0) return info;
    const AnimatorStateData& s = mController->layers()[layer].states[p.state];
    info.name = s.name;
    info.fullName = s.fullName;
    info.tag = s.tag;
    info.shortNameHash = StringToHash(s.name);
    info.fullPathHash = StringToHash(s.fullName);
    info.speed = s.speed;
    // Divides the state's speed back out to leave the multiplier, 3 / 2 = 1.5. A speed of 0 is
    // replaced by 1 to avoid dividing by zero, which reports 0.
    info.speedMultiplier = StateSpeed(s) / (s.speed != 0 ? s.speed : 1.0f);
    info.loop = s.loop;
    float speed = std::abs(StateSpeed(s));
    // A state standing still has no finite playing time, so its plain length is reported.
    info.length = speed > 0 ? s.length / speed : s.length;
    info.normalizedTime = Normalized(s, p.time);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
    // Asking for a missing layer is logged here, while GetNextAnimatorStateInfo returns the
    // defaults silently.
    if (layer < 0 || layer >= layerCount()) {
        Log::Warn("Animator on " + Owner(this) + ": no layer " + std::to_string(layer));
        return {};
    }
    return InfoOf(layer, mLayers[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int32_t layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return InfoOf(layer, mLayers[layer].next);
}

bool Animator::IsInTransition(int32_t layer) const {
    return layer >= 0 && layer < layerCount() && mLayers[layer].next.state >= 0;
}

bool Animator::HasState(int32_t layer, int32_t stateHash) const {
    if (!mController || layer < 0 || layer >= layerCount()) return false;
    for (const auto& s : mController->layers()[layer].states)
        if (StringToHash(s.name) == stateHash || StringToHash(s.fullName) == stateHash) return true;
    return false;
}

float Animator::GetClipLength(const std::string& clipName) const {
    const AnimationClip* c = mController ? mController->FindClip(clipName) : nullptr;
    return c ? c->length : 0.0f;
}

// ---- playing ----

void Animator::Advance(float deltaTime) {
    if (!mController || mLayers.empty() || !isActiveAndEnabled()) return;
    // Events may change or destroy this animator: keep what is walked alive.
    auto controller = mController;
    Ref<Animator> self(this);
    // A step of 0 still goes through the layers, so a state just entered fires the events at its
    // start even when time stands still.
    float step = deltaTime * mSpeed;
    for (int32_t l = 0; l < layerCount(); ++l) {
        if (mLayers[l].current.state < 0) continue;
        if (!AdvancePlaying(l, mLayers[l].current, step)) return;
        // An event may have destroyed this animator or changed its controller, so mLayers must not
        // be touched before this check. It is indexed afresh afterwards for the same reason.
        if (!self || mController != controller) return;
        if (mLayers[l].next.state >= 0) {
            if (!AdvancePlaying(l, mLayers[l].next, step)) return;
            if (!self || mController != controller) return;
            LayerState& L = mLayers[l];
            // Checked again because an event of the next state may have called Play and ended the
            // fade.
            if (L.next.state >= 0) {
                // The fade runs on the animator's step, not on either state's speed, and a
                // negative speed still finishes it. At speed 2 and 0.05 s frames, a 0.25 s fade
                // adds 0.1 per frame and ends on the third.
                L.fadeElapsed += std::abs(step);
                if (L.fadeElapsed + kEps >= L.fadeDuration) {
                    // The entered state keeps the time it reached during the fade.
                    L.current = L.next;
                    L.next = Playing{};
                    L.fadeDuration = L.fadeElapsed = 0;
                }
            }
        }
        if (!ApplyTracks(l, mLayers[l].current)) return;
        if (mLayers[l].next.state >= 0 && !ApplyTracks(l, mLayers[l].next)) return;
        if (!self || mController != controller) return;
        // No transition is tried during a fade, so one cannot interrupt another. A state entered
        // here first advances in the next frame.
        if (mLayers[l].next.state < 0) EvaluateTransitions(l);
    }
}

bool Animator::AdvancePlaying(int32_t layer, Playing& p, float step) {
    // Holds the controller so that s stays valid even if an event replaces it.
    auto controller = mController;
    const AnimatorStateData& s = controller->layers()[layer].states[p.state];
    float from = p.time;
    float to = from + step * StateSpeed(s);
    // Backward play stops at the start of the state.
    if (to < 0) to = 0;
    bool inclusive = p.fresh;
    // Stored before the events fire: an event may call Play, which overwrites p, or change the
    // controller, which destroys it.
    p.time = to;
    p.fresh = false;
    // Playing backwards fires nothing, and neither does standing still, unless the state was just
    // entered.
    if (to < from || (to == from && !inclusive)) return true;
    return FireEvents(s, from, to, inclusive);
}

// Collects the events passed between from and to, sorts them by time and calls them. Returns false
// when a call destroyed or disabled the animator or changed its controller; the remaining events
// are then dropped and the caller must stop.
bool Animator::FireEvents(const AnimatorStateData& s, float from, float to, bool inclusive) {
    if (s.clip < 0) return true;
    auto controller = mController;
    const AnimationClip& clip = controller->animationClips()[s.clip];
    if (clip.events.empty()) return true;
    std::vector<std::pair<float, const AnimationEvent*>> due;
    // The window excludes from, which the previous frame covered, unless the state is fresh. Going
    // from 0.5 to 0.6, an event at 0.5 fires only if play began there. The margin shifts both ends
    // alike, so an event just past to fires now and not again next frame.
    auto passes = [&](float t) { return (inclusive ? t + kEps >= from : t > from + kEps) && t <= to + kEps; };
    for (const auto& ev : clip.events) {
        if (!clip.loop || clip.length <= 0) {
            if (passes(ev.time)) due.push_back({ev.time, &ev});
            continue;
        }
        // Finds the last pass of the event at or before from and counts on from there. For an
        // event at 0.2 in a 1 s loop, going from 2.5 to 3.3: k starts at 2, 2.2 is too early, 3.2
        // is due and 4.2 ends the loop.
        auto k = static_cast<int64_t>(std::floor((from - ev.time) / clip.length));
        if (k < 0) k = 0;
        for (int n = 0; n < kMaxPassesPerFrame + 2; ++n, ++k) {
            float t = ev.time + static_cast<float>(k) * clip.length;
            if (t > to + kEps) break;
            if (passes(t)) due.push_back({t, &ev});
        }
    }
    // Stable, so events at the same time keep the clip's order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // This limit covers the clip's events together and keeps the latest: of 40 due, the first 8
    // are dropped.
    if (due.size() > static_cast<size_t>(kMaxPassesPerFrame)) due.erase(due.begin(), due.end() - kMaxPassesPerFrame);

    Ref<Animator> self(this);
    for (const auto& [t, ev] : due) {
        GameObject* go = gameObject();
        // A copy of the component list, since a called method may add or remove components. Those
        // destroyed meanwhile are skipped below.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : go->Components()) receivers.emplace_back(c.get());
        MessageArg arg = ev->hasParameter ? MessageArg::Text(ev->stringParameter) : MessageArg::None();
        bool received = false;
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c || c->IsDestroying()) continue;
            try {
                // Each component is offered the event, not just the first that takes it.
                received |= ClassRegistry::Get().Call(c, ev->functionName, arg);
            } catch (const std::exception& e) {
                // A method that threw was still found, so the warning about a missing receiver
                // must not follow.
                received = true;
                Log::Error("Exception in animation event \"" + ev->functionName + "\" on " + Owner(this) + ": " +
                           e.what());
            }
        }
        if (!received)
            Log::Warn("Animation event \"" + ev->functionName + "\" of clip \"" + clip.name + "\" on " + Owner(this) +
                      " has no receiver");
        if (!self || mController != controller || !isActiveAndEnabled()) return false;
    }
    return true;
}

// The conditions are joined by "and", so a transition without any holds at once.
bool Animator::ConditionsHold(const AnimatorTransitionData& t) const {
    const auto& params = mController->parameters();
    for (const auto& c : t.conditions) {
        // An unknown parameter fails the transition. EvaluateTransitions relies on this when it
        // indexes parameters without a check of its own.
        if (c.parameter < 0 || c.parameter >= static_cast<int32_t>(mParams.size())) return false;
        const ParamValue& v = mParams[c.parameter];
        AnimatorParameterType type = params[c.parameter].type;
        float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool truth = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger ? v.b : number != 0;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = truth; break;
            case AnimatorConditionMode::IfNot: ok = !truth; break;
            case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
            case AnimatorConditionMode::Less: ok = number < c.threshold; break;
            case AnimatorConditionMode::Equals:
                // For an Int the threshold is rounded and whole numbers are compared, so 2.9999
                // matches 3. Greater and Less use the threshold unrounded.
                ok = type == AnimatorParameterType::Int ? v.i == static_cast<int32_t>(std::lround(c.threshold))
                                                         : number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = type == AnimatorParameterType::Int ? v.i != static_cast<int32_t>(std::lround(c.threshold))
                                                         : number != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes the first transition in the controller's order that fits, so at most one per layer and
// frame.
void Animator::EvaluateTransitions(int32_t layer) {
    const AnimatorLayerData& data = mController->layers()[layer];
    LayerState& L = mLayers[layer];
    if (L.current.state < 0) return;
    const AnimatorStateData& cur = data.states[L.current.state];
    float normalized = Normalized(cur, L.current.time);
    for (const auto& t : data.transitions) {
        // A negative from stands for any state. The next line keeps such a transition from
        // entering the current state again unless it allows that.
        if (t.from >= 0 && t.from != L.current.state) continue;
        if (t.from < 0 && t.to == L.current.state && !t.canTransitionToSelf) continue;
        // The normalized time counts loops, so an exit time of 0.9 is still met at 1.2 and later,
        // not just near the end of each pass.
        if (t.exitTime && normalized + kEps < *t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Triggers are used up only by the transition taken. Layers run in order, so a later layer
        // no longer sees a trigger that an earlier one used.
        for (const auto& c : t.conditions)
            if (mController->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
                mParams[c.parameter].b = false;
        // The offset is a fraction of the target's length, but the duration is passed on as
        // seconds.
        Enter(layer, t.to, t.offset * data.states[t.to].length, t.duration);
        return;
    }
}

ENGINE_REGISTER_CLASS(Animator);

}  // namespace engine
