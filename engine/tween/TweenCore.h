#pragma once
// Inside the tween library: the shared state behind every handle, and the
// timeline logic common to tweeners and sequences.

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::detail {

class SequenceCore;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    using Callback = std::function<void()>;
    virtual ~TweenCore() = default;
    virtual bool IsSequence() const { return false; }

    // Settings.
    float mDelay = 0;
    int32_t mLoops = 1;
    LoopType mLoopType = Tweens::defaultLoopType;
    Ease mEase = Ease::Unset;
    float mOvershoot = Tweens::defaultOvershoot;
    float mPeriod = 0;
    bool mAutoKill = Tweens::defaultAutoKill;
    bool mIgnoreTimeScale = Tweens::defaultTimeScaleIndependent;
    bool mRelative = false;
    float mTimeScale = 1;
    TweenKey mTarget, mId;
    std::shared_ptr<LifeToken> mTargetLife;
    OwnerLife mOwner;
    Callback mOnStart, mOnPlay, mOnPause, mOnUpdate, mOnStepComplete, mOnComplete, mOnKill, mOnRewind;

    // State.
    bool mIsSequenceCore = false;
    bool mActive = true;   // false once killed
    bool mPlaying = true;  // false while paused (and once complete)
    bool mStarted = false; // start values taken
    bool mOnStartFired = false;
    bool mComplete = false;
    SequenceCore* mParent = nullptr;  // set when nested in a sequence
    uint64_t mSerial = 0;             // order of making, for operations by target or id
    bool mLeaving = false;            // about to leave the registry
    float mDuration = 0;              // one loop
    double mDelayElapsed = 0;
    double mPosition = 0;  // played time over all loops, delay excluded
    int32_t mCompletedLoops = 0;

    // Loops in effect: a nested tween or one of no length cannot loop for ever.
    int32_t EffectiveLoops() const;
    // Time of all loops; infinity for endless loops.
    double TotalDuration() const;
    // The target or the owner is gone (or going), or, for a sequence, the
    // target of something inside it: the tween stops without callbacks.
    bool TargetDead() const {
        return (mTargetLife && !mTargetLife->Lives()) || mOwner.Ended() || (mIsSequenceCore && ContentsEnded());
    }
    bool ContentsEnded() const;
    Ease EffectiveEase() const { return mEase == Ease::Unset ? Tweens::defaultEaseType : mEase; }
    float EaseAt(float fraction) const;

    // One frame of a root tween (delay, time scale, callbacks, auto-kill).
    void Update(float dt);
    // Moves the played time to `to`. rootCallbacks: this tween's own
    // callbacks; innerCallbacks: those of a sequence's contents.
    void GotoPosition(double to, bool rootCallbacks, bool innerCallbacks);
    void Kill(bool complete, bool callbacks = true);
    void Complete(bool withCallbacks);
    void Restart(bool includeDelay);
    void Rewind(bool includeDelay);
    void Pause();
    void Play();

    // Takes the start values (the first time the tween is reached).
    virtual void Startup() {}
    // Sweeps one loop's timeline from `a` to `b` (0..duration, yoyo mirrored).
    virtual void Sweep(double a, double b, int32_t loop, bool callbacks) = 0;
    // From(): start values now, then swap start and end.
    virtual void MakeFrom(bool /*relative*/) {}
    virtual void OnKilled(bool /*callbacks*/) {}

    static void Fire(const Callback& cb);
};

// The typed part of a tween of one value.
class TweenerCore : public TweenCore {
public:
    void Sweep(double a, double b, int32_t loop, bool callbacks) override;
    // Applies the value at eased fraction `e` of loop `loop`.
    virtual void ApplyAt(float e, int32_t loop) = 0;
};

class SequenceCore : public TweenCore {
public:
    bool IsSequence() const override { return true; }
    struct Item {
        double at = 0;                     // start on the timeline (delay included)
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
    };
    std::vector<Item> mItems;
    double mLastInsertAt = 0;
    double mLocal = -1;  // where the contents stand; <0: before the start

    SequenceCore() {
        mEase = Ease::Linear;
        mIsSequenceCore = true;
    }
    bool CanAdd(const std::shared_ptr<TweenCore>& t, const char* what) const;
    void Add(double at, std::shared_ptr<TweenCore> t);
    void AddCallback(double at, std::function<void()> cb);
    void Shift(double by);
    static double Span(const TweenCore& t);

    void Sweep(double a, double b, int32_t loop, bool callbacks) override;
    void OnKilled(bool callbacks) override;

private:
    void SweepItems(double a, double b, bool callbacks, bool fresh);
};

// Registers a new root tween with the frame update.
void RegisterTween(const std::shared_ptr<TweenCore>& t);
// Sets a tween's target or id (`which`), keeping the index by key up to date.
void SetKey(TweenCore& t, TweenKey TweenCore::*which, const TweenKey& key);
// Makes a new core of type T, with library defaults, registered.
template <class T, class... A>
std::shared_ptr<T> MakeCore(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    RegisterTween(c);
    return c;
}

}  // namespace engine::detail
