/*
 * Moves tweens along their played time and turns each move into sweeps over single loops. Update
 * feeds frame time to a root tween. GotoPosition limits the new time, splits it into loop and time
 * within the loop, and calls the virtual Sweep, which applies an eased value or, in a sequence,
 * passes the move on to the contained tweens through their own GotoPosition. User code can kill a
 * tween from inside a callback, so mActive is tested again after steps that may run it.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine::detail {

namespace {
// Float frame times add up a little short or long; within this a tween has arrived.
constexpr double kEps = 1e-5;
// A frame that crosses more loops than this only plays the last ones.
constexpr int64_t kMaxLoopsPerStep = 64;
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

void TweenCore::Fire(const Callback& cb) {
    if (!cb) return;
    // A copy runs, so the callback may replace itself (or be dropped) while it runs.
    Callback run = cb;
    Guarded("a tween callback", nullptr, run);
}

bool TweenCore::ContentsEnded() const {
    for (const auto& it : static_cast<const SequenceCore*>(this)->mItems)
        if (it.tween && it.tween->TargetDead()) return true;
    return false;
}

int32_t TweenCore::EffectiveLoops() const {
    if (mLoops == 0) return 1;
    // Endless loops count as one inside a sequence, whose length must be finite, and for a tween
    // of no length, whose time cannot be divided into loops. With mLoops -1 and mDuration 2 the
    // result is -1 for a root and 1 once nested.
    if (mLoops < 0) return (mParent || mDuration <= 0) ? 1 : -1;
    return mLoops;
}

double TweenCore::TotalDuration() const {
    int32_t loops = EffectiveLoops();
    return loops < 0 ? kInf : static_cast<double>(mDuration) * loops;
}

float TweenCore::EaseAt(float fraction) const { return EvaluateEase(EffectiveEase(), fraction, mOvershoot, mPeriod); }

void TweenCore::Update(float dt) {
    // A nested tween is moved by its parent's SweepItems; advancing it here too would count each
    // frame twice.
    if (!mActive || !mPlaying || mParent) return;
    if (TargetDead()) {
        Kill(false, false);
        return;
    }
    double step = static_cast<double>(dt) * mTimeScale * Tweens::timeScale;
    if (step < 0) step = 0;
    // Time left over once the delay ends is played at once: with mDelay 0.5, 0.4 elapsed and a
    // step of 0.25, the position moves by 0.15. Until then nothing is started, so the start values
    // are those found after the delay.
    if (mDelayElapsed < mDelay) {
        mDelayElapsed += step;
        if (mDelayElapsed + kEps < mDelay) return;
        step = std::max(0.0, mDelayElapsed - mDelay);
        mDelayElapsed = mDelay;
    }
    GotoPosition(mPosition + step, true, true);
    // Tested after GotoPosition has returned, so an mOnComplete callback that calls Restart clears
    // mComplete and keeps the tween alive.
    if (mActive && mComplete && mAutoKill) Kill(false, true);
}

void TweenCore::GotoPosition(double to, bool rootCallbacks, bool innerCallbacks) {
    if (!mActive) return;
    if (TargetDead()) {
        Kill(false, false);
        return;
    }
    if (!mStarted) {
        mStarted = true;
        Startup();
        if (!mActive) return;
    }
    // Kept apart from mStarted because Restart can start a tween silently; the start callbacks
    // then wait for the first step that has rootCallbacks. Restart leaves this flag set, so they
    // do not fire again on a replay.
    if (rootCallbacks && !mOnStartFired) {
        mOnStartFired = true;
        Fire(mOnPlay);
        Fire(mOnStart);
        if (!mActive || TargetDead()) return;
    }

    const int32_t loops = EffectiveLoops();
    const double total = TotalDuration();
    const double d = mDuration;
    if (to < 0) to = 0;
    // With three loops of 1 second, 2.999995 becomes exactly 3, so rounding does not cost an extra
    // frame. For endless loops total is infinity and a finite time does not reach it.
    if (to >= total - kEps) to = total;
    const double from = mPosition;
    mPosition = to;

    int32_t stepCompletes = 0;
    // Odd yoyo loops run backwards: with d = 2, time 0.5 in loop 1 is mirrored to 1.5.
    auto mirror = [&](int64_t k, double p) { return (mLoopType == LoopType::Yoyo && (k & 1)) ? d - p : p; };
    // Loop index and time inside it. toSide: a time exactly on a loop boundary
    // is the end of the earlier loop, not the start of the next one.
    auto split = [&](double pos, bool toSide) -> std::pair<int64_t, double> {
        if (loops >= 0 && pos >= total) return {loops - 1, d};
        // With d = 2 and three loops, position 4 is loop 2 at time 0, or loop 1 at time 2 when
        // toSide is set.
        auto k = static_cast<int64_t>(std::floor(pos / d));
        double p = pos - static_cast<double>(k) * d;
        if (d - p < kEps) {
            p = d;
        } else if (toSide && p < kEps && k > 0) {
            --k;
            p = d;
        }
        if (p < 0) p = 0;
        if (loops >= 0 && k > loops - 1) {
            k = loops - 1;
            p = d;
        }
        return {k, p};
    };

    // split divides by d, so a tween of no length is handled apart. It lands on its last loop in
    // one sweep and counts one step, and only if it was not complete already.
    if (d <= 0) {
        Sweep(0, 0, loops - 1, innerCallbacks);
        if (!mActive) return;
        if (!mComplete) {
            stepCompletes = 1;
            mCompletedLoops = loops;
        }
    } else if (to >= from) {
        auto [k0, p0] = split(from, false);
        auto [k1, p1] = split(to, true);
        // Happens when both ends lie on one boundary: from and to of 4 with d = 2 give loop 2 at 0
        // and loop 1 at 2. The sweep then becomes an empty one at the end of loop 1.
        if (k1 < k0) {
            k0 = k1;
            p0 = p1;
        }
        if (k1 - k0 > kMaxLoopsPerStep) {
            // Loops that are skipped still count as step completions, up to 1000. Going from loop
            // 0 to loop 100 counts 36 and then sweeps loops 36 to 100.
            stepCompletes += static_cast<int32_t>(std::min<int64_t>(k1 - kMaxLoopsPerStep - k0, 1000));
            k0 = k1 - kMaxLoopsPerStep;
            p0 = 0;
        }
        for (int64_t k = k0; k <= k1; ++k) {
            double a = k == k0 ? p0 : 0;
            double b = k == k1 ? p1 : d;
            Sweep(mirror(k, a), mirror(k, b), static_cast<int32_t>(k), innerCallbacks);
            if (!mActive) return;
            // A sweep that already begins at the loop's end (a equal to d) was counted by the step
            // that arrived there.
            if (b >= d && a < d) {
                ++stepCompletes;
                mCompletedLoops = static_cast<int32_t>(k + 1);
            }
        }
    } else {
        // The sides are swapped for going back: from 4 to 2 with d = 2 is loop 1 from time 2 to
        // time 0, a single sweep. Contents get no callbacks in this direction.
        auto [k0, p0] = split(from, true);
        auto [k1, p1] = split(to, false);
        if (k0 - k1 > kMaxLoopsPerStep) k0 = k1 + kMaxLoopsPerStep;
        for (int64_t k = k0; k >= k1; --k) {
            double a = k == k0 ? p0 : d;
            double b = k == k1 ? p1 : 0;
            Sweep(mirror(k, a), mirror(k, b), static_cast<int32_t>(k), false);
            if (!mActive) return;
        }
        mCompletedLoops = static_cast<int32_t>(k1);
    }

    const bool nowComplete = loops >= 0 && to >= total;
    if (rootCallbacks) {
        Fire(mOnUpdate);
        if (!mActive) return;
        for (int32_t i = 0; i < stepCompletes && mActive; ++i) Fire(mOnStepComplete);
        if (!mActive) return;
    }
    // Only the change to complete fires mOnComplete. The flags are set before it, so a Restart
    // inside the callback is not undone afterwards.
    if (nowComplete && !mComplete) {
        mComplete = true;
        mPlaying = false;
        if (rootCallbacks) Fire(mOnComplete);
    } else if (!nowComplete) {
        mComplete = false;
    }
}

void TweenCore::Kill(bool complete, bool callbacks) {
    if (!mActive) return;
    if (complete && !mComplete && EffectiveLoops() >= 0) {
        mDelayElapsed = mDelay;
        GotoPosition(TotalDuration(), true, false);
        if (!mActive) return;
    }
    // Cleared before OnKilled and mOnKill, so a Kill made from one of them returns at once and
    // mOnKill cannot fire twice.
    mActive = false;
    mPlaying = false;
    OnKilled(callbacks);
    if (callbacks) Fire(mOnKill);
    // Nothing calls back after this; let go of what the callbacks hold.
    mOnStart = mOnPlay = mOnPause = mOnUpdate = mOnStepComplete = mOnComplete = mOnKill = mOnRewind = nullptr;
}

void TweenCore::Complete(bool withCallbacks) {
    if (!mActive || mComplete || EffectiveLoops() < 0) return;
    mDelayElapsed = mDelay;
    GotoPosition(TotalDuration(), true, withCallbacks);
    if (mActive && mComplete && mAutoKill && !mParent) Kill(false, true);
}

void TweenCore::Restart(bool includeDelay) {
    if (!mActive) return;
    // Puts the value back at its start without callbacks, taking start values first if needed. The
    // flags are reset after it because for a tween of no length position 0 is also the end, and
    // this call would mark it complete and stop it.
    GotoPosition(0, false, false);
    if (!mActive) return;
    mDelayElapsed = includeDelay ? 0 : mDelay;
    mComplete = false;
    mCompletedLoops = 0;
    mPlaying = true;
}

void TweenCore::Rewind(bool includeDelay) {
    if (!mActive) return;
    Restart(includeDelay);
    mPlaying = false;
    // If Restart ended in a kill, mOnRewind is already empty and Fire does nothing.
    Fire(mOnRewind);
}

void TweenCore::Pause() {
    if (!mActive || !mPlaying) return;
    mPlaying = false;
    Fire(mOnPause);
}

void TweenCore::Play() {
    if (!mActive || mPlaying || mComplete) return;
    mPlaying = true;
    Fire(mOnPlay);
}

// Only the end of the sweep matters to a single value; what lies between is not applied. No
// duration means the end value.
void TweenerCore::Sweep(double, double b, int32_t loop, bool) {
    if (TargetDead()) return;
    float fraction = mDuration > 0 ? static_cast<float>(b / mDuration) : 1.0f;
    ApplyAt(EaseAt(fraction), loop);
}

// ---- sequences ----

double SequenceCore::Span(const TweenCore& t) {
    // A tween not yet nested reports -1 for endless loops, which counts as one here. Delay 0.5 and
    // three loops of 1 second span 3.5.
    return t.mDelay + static_cast<double>(t.mDuration) * std::max<int32_t>(1, t.EffectiveLoops());
}

bool SequenceCore::CanAdd(const std::shared_ptr<TweenCore>& t, const char* what) const {
    std::string why;
    if (!t) why = "the tween is missing";
    else if (t.get() == this) why = "a sequence cannot hold itself";
    else if (!t->mActive) why = "the tween was killed";
    else if (t->mParent) why = "the tween is already inside a sequence";
    else if (t->mStarted) why = "the tween has already started";
    else if (mStarted) why = "the sequence has already started";
    if (why.empty()) return true;
    Log::Warn(std::string("Sequence ") + what + " ignored: " + why);
    return false;
}

void SequenceCore::Add(double at, std::shared_ptr<TweenCore> t) {
    if (t->mLoops < 0) Log::Warn("A tween with endless loops inside a sequence plays one loop");
    // Set before Span is read, so that EffectiveLoops already treats the tween as nested.
    t->mParent = this;
    double end = at + Span(*t);
    mItems.push_back({at, std::move(t), {}});
    mDuration = static_cast<float>(std::max<double>(mDuration, end));
}

void SequenceCore::AddCallback(double at, std::function<void()> cb) {
    mItems.push_back({at, nullptr, std::move(cb)});
    mDuration = static_cast<float>(std::max<double>(mDuration, at));
}

void SequenceCore::Shift(double by) {
    for (auto& it : mItems) it.at += by;
    mDuration = static_cast<float>(mDuration + by);
    mLastInsertAt += by;
}

void SequenceCore::Sweep(double a, double b, int32_t, bool callbacks) {
    // The sequence's own ease bends time for all its contents: halfway through, an eased value of
    // 0.25 puts a 4 second timeline at 1.
    auto map = [&](double x) {
        if (mDuration <= 0 || EffectiveEase() == Ease::Linear) return x;
        return mDuration * static_cast<double>(EaseAt(static_cast<float>(x / mDuration)));
    };
    double ma = map(a), mb = map(b);
    bool fresh = mLocal < 0;
    if (fresh) {
        if (ma > 0) {
            SweepItems(0, ma, false, true);
            fresh = false;
        }
    } else if (mLocal != ma) {
        // The sweep starts somewhere other than where the contents stand, as when a new loop
        // begins at 0 after the last ended at 3. They are first moved there silently, and a return
        // to 0 lets callbacks at time 0 fire again.
        SweepItems(mLocal, ma, false, false);
        if (ma <= 0) fresh = true;
    }
    if (!mActive) return;
    SweepItems(ma, mb, callbacks, fresh);
    mLocal = mb;
    // Back at the very start: callbacks at time 0 fire again on the way out.
    if (mb <= 0 && !callbacks) mLocal = -1;
}

void SequenceCore::SweepItems(double a, double b, bool callbacks, bool fresh) {
    if (b >= a) {
        for (size_t i = 0; i < mItems.size(); ++i) {
            Item& it = mItems[i];
            if (it.tween) {
                TweenCore& t = *it.tween;
                if (!t.mActive) continue;
                double s = it.at + t.mDelay;
                double e = s + static_cast<double>(t.mDuration) * t.EffectiveLoops();
                // Skips what is not reached yet and what was finished before this sweep. An item
                // past its end but not complete is still carried to its end.
                if (b + kEps < s || (a >= e && t.mComplete)) continue;
                t.GotoPosition(std::clamp(b - s, 0.0, e - s), callbacks, callbacks);
            } else if (callbacks && it.callback) {
                double c = it.at;
                // Both ends shift by the same margin, so a callback never fires twice.
                bool hit = (fresh ? c + kEps >= a : c > a + kEps) && c <= b + kEps;
                if (hit) {
                    Fire(it.callback);
                    // The callback may have destroyed what the sequence animates.
                    if (mActive && TargetDead()) {
                        Kill(false, false);
                        return;
                    }
                }
            }
            if (!mActive) return;
        }
    } else {
        // Goes back in reverse order, so where several items drive one value the earliest has the
        // last word. Items not started are left alone, or they would take start values while
        // rewinding.
        for (size_t i = mItems.size(); i-- > 0;) {
            Item& it = mItems[i];
            if (!it.tween) continue;
            TweenCore& t = *it.tween;
            if (!t.mActive || !t.mStarted) continue;
            double s = it.at + t.mDelay;
            double e = s + static_cast<double>(t.mDuration) * t.EffectiveLoops();
            if (a < s || b > e) continue;
            t.GotoPosition(std::clamp(b - s, 0.0, e - s), false, false);
            if (!mActive) return;
        }
    }
}

void SequenceCore::OnKilled(bool callbacks) {
    for (auto& it : mItems)
        if (it.tween) it.tween->Kill(false, callbacks);
}

}  // namespace engine::detail
