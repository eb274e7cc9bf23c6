#pragma once
// Tweens: values that move from where they are to an end value over a
// duration, and sequences of them on a timeline.
//
// A tween starts by itself on the tween update after it is made (the frame
// loop's Tween phase), takes its start value then (after its delay), and is
// killed when it completes unless SetAutoKill(false). Handles are shared and
// safe: operating on a killed tween does nothing. A tween whose target object
// is destroyed (or being destroyed) stops without calling back, and so does
// one bound to an owner that goes (SetOwner); a sequence stops so once the
// target of any tween inside it goes. Time is the scaled frame time unless
// SetUpdate(true) asks for unscaled time.
//
//   Sequence s = Tweens::NewSequence();
//   s.Append(DOScale(order, 0.0f, 0.3f)).Append(DOScale(tip, 1.0f, 0.3f).SetEase(Ease::OutBack));
//   s.SetOwner(this).OnComplete([this] { ... });

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

namespace detail {
class TweenCore;
}

// What tweens are found by: a target (any object, usually the one a shortcut
// animates) or an id (a pointer, a number or a text).
class TweenKey {
public:
    enum class Kind : uint8_t { None, Pointer, Number, Text };

    TweenKey() = default;
    TweenKey(std::nullptr_t) {}
    template <class T>
    TweenKey(T* p) {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, char>) {
            SetText(p ? std::string(p) : std::string());
        } else if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
            SetPointer(static_cast<const Object*>(p));
        } else {
            SetPointer(static_cast<const void*>(p));
        }
    }
    template <class T>
    TweenKey(const Ref<T>& r) : TweenKey(r.get()) {}
    TweenKey(const std::string& s) { SetText(s); }
    TweenKey(int32_t n) : mKind(Kind::Number), mNumber(n) {}
    TweenKey(int64_t n) : mKind(Kind::Number), mNumber(n) {}

    Kind kind() const { return mKind; }
    bool empty() const { return mKind == Kind::None; }
    bool operator==(const TweenKey& o) const;
    size_t Hash() const;

private:
    void SetPointer(const void* p) {
        mKind = p ? Kind::Pointer : Kind::None;
        mPointer = p;
    }
    void SetText(std::string s) {
        mKind = Kind::Text;
        mText = std::move(s);
    }
    Kind mKind = Kind::None;
    const void* mPointer = nullptr;
    int64_t mNumber = 0;
    std::string mText;
};

class Tween;
class Tweener;
class Sequence;

// The operations shared by every kind of handle. Setters return the handle
// itself so they chain; on an empty or killed handle they do nothing.
template <class Self>
class TweenApi {
public:
    using Callback = std::function<void()>;

    bool IsActive() const;    // not killed
    bool IsPlaying() const;   // active, not paused and not complete
    bool IsComplete() const;
    // Length of one loop, or of all loops (infinite loops: -1).
    float Duration(bool includeLoops = true) const;
    // Time played, delay excluded.
    float Elapsed(bool includeLoops = true) const;
    int32_t CompletedLoops() const;
    float timeScale() const;
    explicit operator bool() const { return static_cast<bool>(mCore); }
    const std::shared_ptr<detail::TweenCore>& Core() const { return mCore; }

    Self& SetDelay(float seconds);
    // loops: -1 for ever; Incremental adds the change again on each loop.
    Self& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshoot);
    Self& SetEase(Ease ease, float amplitude, float period);
    Self& SetAutoKill(bool autoKill = true);
    // The target also guards the tween: once that object is destroyed the tween stops.
    Self& SetTarget(const TweenKey& target);
    template <class T>
    Self& SetTarget(T* object) {
        return SetTargetObject(TweenKey(object), LifeOf(object));
    }
    template <class T>
    Self& SetTarget(const Ref<T>& object) {
        return SetTarget(object.get());
    }
    // Binds the tween (a sequence with all it holds) to its owner's life: once
    // the owner is destroyed, or Destroy was called on it, the tween stops and
    // none of its callbacks run. Give callbacks that touch a component the
    // component as owner.
    Self& SetOwner(const Object* owner);
    Self& SetId(const TweenKey& id);
    // true: counts unscaled time (runs while the time scale is 0).
    Self& SetUpdate(bool ignoreTimeScale);
    Self& SetTimeScale(float scale);

    Self& OnStart(Callback cb);
    Self& OnPlay(Callback cb);
    Self& OnPause(Callback cb);
    Self& OnUpdate(Callback cb);
    Self& OnStepComplete(Callback cb);
    Self& OnComplete(Callback cb);
    Self& OnKill(Callback cb);
    Self& OnRewind(Callback cb);

    // complete: jump to the end (with the completion callback) first.
    void Kill(bool complete = false);
    // Jumps to the end and calls back; withCallbacks also fires a sequence's
    // inner callbacks on the way. Does nothing with infinite loops.
    void Complete(bool withCallbacks = false);
    void Pause();
    void Play();
    void TogglePause();
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind(bool includeDelay = true);
    // To a time (loops included, delay excluded), without callbacks.
    void Goto(float to, bool andPlay = false);

protected:
    TweenApi() = default;
    explicit TweenApi(std::shared_ptr<detail::TweenCore> c) : mCore(std::move(c)) {}
    Self& self() { return static_cast<Self&>(*this); }
    Self& SetTargetObject(const TweenKey& key, std::shared_ptr<LifeToken> life);
    template <class T>
    static std::shared_ptr<LifeToken> LifeOf(T* object) {
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
            return object ? object->Life() : nullptr;
        } else {
            return nullptr;
        }
    }
    std::shared_ptr<detail::TweenCore> mCore;
};

// Any tween or sequence.
class Tween : public TweenApi<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> c) : TweenApi(std::move(c)) {}
    template <class S>
    Tween(const TweenApi<S>& other) : TweenApi(other.Core()) {}
};

// A tween of one value.
class Tweener : public TweenApi<Tweener> {
public:
    Tweener() = default;
    explicit Tweener(std::shared_ptr<detail::TweenCore> c) : TweenApi(std::move(c)) {}

    // The end value is taken as a change from the start value.
    Tweener& SetRelative(bool relative = true);
    // Turns the tween around: the target jumps to the given value now and
    // tweens back to where it was (relative: the given value is an offset).
    Tweener& From(bool relative = false);
};

// A timeline of tweens, intervals and callbacks. Add to it before it starts.
class Sequence : public TweenApi<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> c) : TweenApi(std::move(c)) {}

    Sequence& Append(const Tween& t);
    Sequence& Prepend(const Tween& t);
    // At the start time of the last tween appended, prepended or inserted.
    Sequence& Join(const Tween& t);
    Sequence& Insert(float atPosition, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> cb);
    Sequence& PrependCallback(std::function<void()> cb);
    Sequence& InsertCallback(float atPosition, std::function<void()> cb);
};

template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, int32_t> || std::is_same_v<T, glm::vec2> ||
                     std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, Color>;

// The library: generic tweens and operations on all tweens by target or id.
class Tweens {
public:
    static inline Ease defaultEaseType = Ease::OutQuad;
    static inline float defaultOvershoot = kDefaultOvershoot;
    static inline bool defaultAutoKill = true;
    static inline LoopType defaultLoopType = LoopType::Restart;
    static inline bool defaultTimeScaleIndependent = false;
    // Multiplies every tween's time.
    static inline float timeScale = 1.0f;

    // Tweens whatever the getter reads and the setter writes.
    template <TweenValue T>
    static Tweener To(std::function<std::type_identity_t<T>()> getter,
                      std::function<void(std::type_identity_t<T>)> setter, T endValue, float duration);
    // Only the alpha of a colour; the other channels are read afresh each time.
    static Tweener ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                           float duration);
    // Types `endValue` over the current text. With richText, tags appear whole.
    static Tweener ToText(std::function<std::string()> getter, std::function<void(std::string)> setter,
                          std::string endValue, float duration, bool richText = true);
    // A tween of nothing: a timer for its callbacks.
    static Tweener Timer(float duration);
    static Sequence NewSequence();

    // By target or id; each returns the number of tweens it touched.
    static int32_t Kill(const TweenKey& targetOrId, bool complete = false);
    static int32_t Complete(const TweenKey& targetOrId, bool withCallbacks = false);
    static int32_t Pause(const TweenKey& targetOrId);
    static int32_t Play(const TweenKey& targetOrId);
    static int32_t Restart(const TweenKey& targetOrId, bool includeDelay = true);
    static int32_t Rewind(const TweenKey& targetOrId, bool includeDelay = true);
    static int32_t KillAll(bool complete = false);
    static int32_t CompleteAll(bool withCallbacks = false);
    static int32_t PauseAll();
    static int32_t PlayAll();
    // Whether a live tween has this target or id (and is playing, when asked).
    static bool IsTweening(const TweenKey& targetOrId, bool alsoCheckIfIsPlaying = false);
    static int32_t TotalActiveTweens();
    static int32_t TotalPlayingTweens();

    // Advances every tween; the frame loop calls it in its Tween phase.
    static void Update(float deltaTime, float unscaledDeltaTime);
};

// Kill and complete by target, in the shape of the game's calls (target.DOKill()).
int32_t DOKill(const TweenKey& target, bool complete = false);
int32_t DOComplete(const TweenKey& target, bool withCallbacks = false);
int32_t DOPause(const TweenKey& target);
int32_t DOPlay(const TweenKey& target);
int32_t DORestart(const TweenKey& target);
int32_t DORewind(const TweenKey& target);

extern template class TweenApi<Tween>;
extern template class TweenApi<Tweener>;
extern template class TweenApi<Sequence>;

}  // namespace engine
