#pragma once
// The Animator: plays the states of a controller (AnimatorController.h) on
// an object. Nothing is drawn; what matters is which state plays, its time,
// and the animation events, which call a method by name (with the event's
// text) on the object's components each time play passes their clip time.
//
// Animators advance after the frame's Update hooks (the AfterUpdate phase),
// in scaled time unless updateMode is UnscaledTime. Play and CrossFade take
// effect at once. During a cross-fade the current state is still the one
// left, the next state is the one entered; both advance and both fire their
// events until the fade ends. An animator that is disabled or deactivated
// starts again from its default states and parameter defaults when enabled.
// After advancing, each playing state sets what its clip's tracks key
// (active, local position and scale, alpha) at its time; a state fading in
// is applied over the one it leaves.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

struct AnimatorStateInfo {
    std::string name, fullName, tag;
    int32_t shortNameHash = 0, fullPathHash = 0;
    // Seconds played over the state's length; past 1 it counts the loops
    // (or, for a clip that does not loop, how long it has been over).
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass at the state's speed
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;
    bool IsName(const std::string& n) const { return !name.empty() && (n == name || n == fullName); }
    bool IsTag(const std::string& t) const { return !tag.empty() && t == tag; }
};

class Animator : public Behaviour {
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    // Stored: "controller" (a controller name, see AnimatorController::Find),
    // "speed", "updateMode" ("Normal" or "UnscaledTime"), "keepAnimatorStateOnDisable".
    void VisitFields(Visitor& v) override;

    const AnimatorController* runtimeAnimatorController() const { return mController.get(); }
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // By name; an unknown one is logged and leaves the animator without a controller.
    void SetController(const std::string& name);
    const std::string& controllerName() const { return mControllerName; }

    float speed() const { return mSpeed; }
    void SetSpeed(float s) { mSpeed = s; }
    AnimatorUpdateMode updateMode() const { return mUpdateMode; }
    void SetUpdateMode(AnimatorUpdateMode m) { mUpdateMode = m; }
    bool keepAnimatorStateOnDisable = false;

    // normalizedTime kNoTime: a state already playing goes on, another starts at 0.
    // layer -1: the first layer that has the state.
    void Play(const std::string& stateName, int32_t layer = -1, float normalizedTime = kNoTime);
    void PlayInFixedTime(const std::string& stateName, int32_t layer = -1, float fixedTime = kNoTime);
    // Duration as a fraction of the current state's length.
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int32_t layer = -1,
                   float normalizedTimeOffset = kNoTime);
    void CrossFadeInFixedTime(const std::string& stateName, float transitionSeconds, int32_t layer = -1,
                              float fixedTimeOffset = 0);

    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int32_t value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int32_t GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    int32_t layerCount() const { return static_cast<int32_t>(mLayers.size()); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int32_t layer) const;
    bool IsInTransition(int32_t layer) const;
    bool HasState(int32_t layer, int32_t stateHash) const;
    // Length of the controller's clip of that name; 0 when there is none.
    float GetClipLength(const std::string& clipName) const;

    static int32_t StringToHash(const std::string& name);

    // Advances by `deltaTime` (before speed); the frame loop calls it.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int32_t state = -1;
        float time = 0;  // seconds into the state (its own speed applied)
        bool fresh = true;  // events at the very start still to fire
    };
    struct LayerState {
        Playing current;
        Playing next;  // state -1: no fade
        float fadeDuration = 0, fadeElapsed = 0;
    };
    struct ParamValue {
        float f = 0;
        int32_t i = 0;
        bool b = false;
    };

    void ResetToDefaults();
    int32_t ResolveLayer(const std::string& stateName, int32_t layer, int32_t* state, const char* caller) const;
    void Enter(int32_t layer, int32_t state, float seconds, float fadeSeconds);
    float StateSpeed(const AnimatorStateData& s) const;
    // Advances one playing state; false when the animator was torn down by an event.
    bool AdvancePlaying(int32_t layer, Playing& p, float step);
    bool FireEvents(const AnimatorStateData& s, float from, float to, bool inclusive);
    // Sets what the state's clip tracks key at its time; false when that
    // switched this animator off.
    bool ApplyTracks(int32_t layer, const Playing& p);
    void EvaluateTransitions(int32_t layer);
    bool ConditionsHold(const AnimatorTransitionData& t) const;
    int32_t Param(const std::string& name, AnimatorParameterType type, const char* caller) const;
    AnimatorStateInfo InfoOf(int32_t layer, const Playing& p) const;

    std::shared_ptr<const AnimatorController> mController;
    std::string mControllerName;
    float mSpeed = 1;
    AnimatorUpdateMode mUpdateMode = AnimatorUpdateMode::Normal;
    std::vector<LayerState> mLayers;
    std::vector<ParamValue> mParams;
    bool mWasEnabled = false;
};

}  // namespace engine
