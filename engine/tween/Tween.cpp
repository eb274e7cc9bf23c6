/*
 * Keeps tweens in one registry, advances them once per update pass, and carries out the calls made
 * through handles or by target or id. The first registration hooks Tweens::Update into the world's
 * Tween phase, so no other setup is needed. Handles share a core with the registry and change it
 * directly, while calls by key go through an index from target or id to tween. A tween that is
 * killed or put into a sequence stays in the registry until the end of an update pass, so lookups
 * and counts test mActive and mParent themselves. The registry has no lock and belongs to the main
 * thread.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweeners.h"

namespace engine {

// Compares only the field that the kind uses, so keys of different kinds are never equal: the
// number 5 and the text "5" are two keys.
bool TweenKey::operator==(const TweenKey& o) const {
    if (mKind != o.mKind) return false;
    switch (mKind) {
        case Kind::None: return true;
        case Kind::Pointer: return mPointer == o.mPointer;
        case Kind::Number: return mNumber == o.mNumber;
        case Kind::Text: return mText == o.mText;
    }
    return false;
}

// Must agree with operator==: equal keys have the same kind and hash the same field. Two kinds may
// share a hash value without harm, because operator== checks the kind first.
size_t TweenKey::Hash() const {
    switch (mKind) {
        case Kind::None: return 0;
        case Kind::Pointer: return std::hash<const void*>{}(mPointer);
        case Kind::Number: return std::hash<int64_t>{}(mNumber) ^ 0x51ed27;
        case Kind::Text: return std::hash<std::string>{}(mText);
    }
    return 0;
}

namespace detail {

namespace {
struct KeyHash {
    size_t operator()(const TweenKey& k) const { return k.Hash(); }
};
// Owns the tweens through `tweens`; `byKey` holds plain pointers into them. A pointer must
// therefore leave the index before its owning entry is erased, which is the order Tweens::Update
// follows.
struct Registry {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    // Every registered tween under its target and under its id (not empty).
    std::unordered_map<TweenKey, std::vector<TweenCore*>, KeyHash> byKey;
    // Starts at 1, so a serial of 0 never belongs to a registered tween; SetKey relies on that.
    uint64_t nextSerial = 1;
    bool installed = false;
    // Set for the whole of an update pass. A callback that calls Tweens::Update during it returns
    // at once instead of removing tweens under the running loop.
    bool updating = false;
};
// Built on first use, so a tween made during static initialisation still finds a constructed
// registry.
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

// Takes shared ownership of a new tween and gives it its serial. The tween is not put in the key
// index here; SetKey does that when a key is assigned to a registered tween.
void RegisterTween(const std::shared_ptr<TweenCore>& t) {
    World::DebugCheckMainThread("the tween registry");
    auto& r = Reg();
    if (!r.installed) {
        r.installed = true;
        World::Get().AddSystem(SystemPhase::Tween,
                               [] { Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
        // A world reset kills the tweens without completing them. Their entries stay listed until
        // the next update pass sweeps them out.
        World::Get().AddResetHook([] { Tweens::KillAll(false); });
    }
    // Serials only grow, so sorting by them gives the order of creation.
    t->mSerial = r.nextSerial++;
    r.tweens.push_back(t);
}

namespace {
// Takes one tween off the list of one key and drops the list once it is empty, so keys no longer
// in use do not pile up in the map.
void Unindex(TweenCore* t, const TweenKey& key) {
    if (key.empty()) return;
    auto& byKey = Reg().byKey;
    auto it = byKey.find(key);
    if (it == byKey.end()) return;
    std::erase(it->second, t);
    if (it->second.empty()) byKey.erase(it);
}
}  // namespace

// Changes the target or the id, chosen by `which`, and keeps the index in step. Example: a tween
// has target A and id A, and is listed once under A. Setting the id to B leaves A listed for the
// target and adds B. Setting the target to B then removes A and adds nothing, as B is already
// listed for the id.
void SetKey(TweenCore& t, TweenKey TweenCore::*which, const TweenKey& key) {
    if (t.*which == key) return;
    // The other key may equal the old one: the tween stays listed under it once.
    const TweenKey& other = which == &TweenCore::mTarget ? t.mId : t.mTarget;
    // Has to run before the assignment below, since it looks the tween up under its old key.
    if (!(t.*which == other)) Unindex(&t, t.*which);
    t.*which = key;
    // A tween marked mLeaving is about to lose its registry entry, so a pointer indexed now could
    // outlive the tween.
    if (!key.empty() && !(key == other) && t.mSerial != 0 && !t.mLeaving) Reg().byKey[key].push_back(&t);
}

namespace {
// Tests the tween's present state, as the index may still list tweens that were killed or nested
// since the last sweep. Nested tweens never match, so a call by key reaches only the sequence that
// holds them, and only if the sequence has that key itself.
bool Matches(const TweenCore& t, const TweenKey& key) {
    return !key.empty() && t.mActive && !t.mParent && (t.mTarget == key || t.mId == key);
}

// The live root tweens with this target or id, in the order they were made.
std::vector<std::shared_ptr<TweenCore>> Listed(const TweenKey& key) {
    // Returns owning copies, so callbacks run by the caller may change the index or kill tweens
    // without upsetting the loop over the result.
    std::vector<std::shared_ptr<TweenCore>> out;
    if (key.empty()) return out;
    auto& byKey = Reg().byKey;
    auto it = byKey.find(key);
    if (it == byKey.end()) return out;
    for (TweenCore* t : it->second)
        if (Matches(*t, key)) out.push_back(t->shared_from_this());
    // Lists are in the order the keys were assigned, which may differ from creation order: an old
    // tween given its id late stands at the back.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->mSerial < b->mSerial; });
    return out;
}

// Runs fn on every live root tween with this key that passes `pick`.
template <class Pick, class Fn>
int32_t ForKey(const TweenKey& key, Pick pick, Fn fn) {
    int32_t n = 0;
    for (auto& t : Listed(key)) {
        // Checked again because fn on an earlier tween may run callbacks that kill, nest or re-key
        // a later one. Only tweens that fn ran on are counted.
        if (!Matches(*t, key) || !pick(*t)) continue;
        fn(*t);
        ++n;
    }
    return n;
}

// Runs fn on every live root tween that passes `pick`; fn may make or kill tweens.
template <class Pick, class Fn>
int32_t ForEach(Pick pick, Fn fn) {
    auto& list = Reg().tweens;
    int32_t n = 0;
    // Goes by index and reads the size afresh each time, since fn may append and so move the
    // vector's storage. With three tweens listed, a fourth made by fn is visited too, if it passes
    // `pick`.
    for (size_t i = 0; i < list.size(); ++i) {
        // A copy, not a reference: growth of the list would leave a reference into it dangling
        // while fn still runs.
        std::shared_ptr<TweenCore> t = list[i];
        if (!t->mActive || t->mParent || !pick(*t)) continue;
        fn(*t);
        ++n;
    }
    return n;
}
}  // namespace

}  // namespace detail

// ---- handles ----

template <class Self>
bool TweenApi<Self>::IsActive() const {
    return mCore && mCore->mActive;
}
template <class Self>
bool TweenApi<Self>::IsPlaying() const {
    return mCore && mCore->mActive && mCore->mPlaying && !mCore->mComplete;
}
template <class Self>
bool TweenApi<Self>::IsComplete() const {
    return mCore && mCore->mComplete;
}
template <class Self>
float TweenApi<Self>::Duration(bool includeLoops) const {
    // Asks only for a core, not for an active one, so a handle to a killed tween still reports its
    // length.
    if (!mCore) return 0;
    if (!includeLoops) return mCore->mDuration;
    double total = mCore->TotalDuration();
    return total == std::numeric_limits<double>::infinity() ? -1.0f : static_cast<float>(total);
}
template <class Self>
float TweenApi<Self>::Elapsed(bool includeLoops) const {
    if (!mCore) return 0;
    if (includeLoops || mCore->mDuration <= 0) return static_cast<float>(mCore->mPosition);
    double d = mCore->mDuration;
    // Position within the current loop: at 5 seconds with a 2 second duration and 2 loops done, 5
    // - 2 * 2 gives 1. The clamp keeps the result between 0 and one duration.
    double p = mCore->mPosition - d * mCore->mCompletedLoops;
    return static_cast<float>(std::clamp(p, 0.0, d));
}
template <class Self>
int32_t TweenApi<Self>::CompletedLoops() const {
    return mCore ? mCore->mCompletedLoops : 0;
}
template <class Self>
float TweenApi<Self>::timeScale() const {
    return mCore ? mCore->mTimeScale : 1.0f;
}

// Runs `body` on an active tween only and returns the handle either way. The preprocessor splits
// arguments at commas outside parentheses, so a body may hold several statements divided by
// semicolons but no bare comma. The caller's semicolon ends the return.
#define ENGINE_TWEEN_SET(body)     \
    if (mCore && mCore->mActive) { \
        body;                      \
    }                              \
    return self()

template <class Self>
Self& TweenApi<Self>::SetDelay(float seconds) {
    // A negative delay is stored as 0.
    ENGINE_TWEEN_SET(mCore->mDelay = std::max(0.0f, seconds));
}
template <class Self>
Self& TweenApi<Self>::SetLoops(int32_t loops, LoopType type) {
    ENGINE_TWEEN_SET(mCore->mLoops = loops; mCore->mLoopType = type);
}
template <class Self>
Self& TweenApi<Self>::SetEase(Ease ease) {
    ENGINE_TWEEN_SET(mCore->mEase = ease);
}
template <class Self>
Self& TweenApi<Self>::SetEase(Ease ease, float overshoot) {
    ENGINE_TWEEN_SET(mCore->mEase = ease; mCore->mOvershoot = overshoot);
}
template <class Self>
Self& TweenApi<Self>::SetEase(Ease ease, float amplitude, float period) {
    // The amplitude goes into mOvershoot, the field the two-argument overload also writes, so the
    // later of those calls wins. The overload with the ease alone leaves both extra values as they
    // were.
    ENGINE_TWEEN_SET(mCore->mEase = ease; mCore->mOvershoot = amplitude; mCore->mPeriod = period);
}
template <class Self>
Self& TweenApi<Self>::SetAutoKill(bool autoKill) {
    ENGINE_TWEEN_SET(mCore->mAutoKill = autoKill);
}
template <class Self>
Self& TweenApi<Self>::SetTarget(const TweenKey& target) {
    ENGINE_TWEEN_SET(detail::SetKey(*mCore, &detail::TweenCore::mTarget, target));
}
template <class Self>
Self& TweenApi<Self>::SetTargetObject(const TweenKey& key, std::shared_ptr<LifeToken> life) {
    // Stores two separate things: the key, by which the tween is found, and the life token, by
    // which the target's end is noticed. For a pointer to a type not derived from Object, LifeOf
    // passes a null token.
    ENGINE_TWEEN_SET(detail::SetKey(*mCore, &detail::TweenCore::mTarget, key); mCore->mTargetLife = std::move(life));
}
template <class Self>
Self& TweenApi<Self>::SetOwner(const Object* owner) {
    ENGINE_TWEEN_SET(mCore->mOwner = OwnerLife(owner));
}
template <class Self>
Self& TweenApi<Self>::SetId(const TweenKey& id) {
    ENGINE_TWEEN_SET(detail::SetKey(*mCore, &detail::TweenCore::mId, id));
}
template <class Self>
Self& TweenApi<Self>::SetUpdate(bool ignoreTimeScale) {
    ENGINE_TWEEN_SET(mCore->mIgnoreTimeScale = ignoreTimeScale);
}
template <class Self>
Self& TweenApi<Self>::SetTimeScale(float scale) {
    // A negative scale becomes 0, so this setting cannot turn time backwards.
    ENGINE_TWEEN_SET(mCore->mTimeScale = std::max(0.0f, scale));
}
template <class Self>
Self& TweenApi<Self>::OnStart(Callback cb) {
    // There is one slot for each event: a second OnStart replaces the first instead of adding to
    // it, and the same holds for the setters below.
    ENGINE_TWEEN_SET(mCore->mOnStart = std::move(cb));
}
template <class Self>
Self& TweenApi<Self>::OnPlay(Callback cb) {
    ENGINE_TWEEN_SET(mCore->mOnPlay = std::move(cb));
}
template <class Self>
Self& TweenApi<Self>::OnPause(Callback cb) {
    ENGINE_TWEEN_SET(mCore->mOnPause = std::move(cb));
}
template <class Self>
Self& TweenApi<Self>::OnUpdate(Callback cb) {
    ENGINE_TWEEN_SET(mCore->mOnUpdate = std::move(cb));
}
template <class Self>
Self& TweenApi<Self>::OnStepComplete(Callback cb) {
    ENGINE_TWEEN_SET(mCore->mOnStepComplete = std::move(cb));
}
template <class Self>
Self& TweenApi<Self>::OnComplete(Callback cb) {
    ENGINE_TWEEN_SET(mCore->mOnComplete = std::move(cb));
}
template <class Self>
Self& TweenApi<Self>::OnKill(Callback cb) {
    ENGINE_TWEEN_SET(mCore->mOnKill = std::move(cb));
}
template <class Self>
Self& TweenApi<Self>::OnRewind(Callback cb) {
    ENGINE_TWEEN_SET(mCore->mOnRewind = std::move(cb));
}

#undef ENGINE_TWEEN_SET

template <class Self>
void TweenApi<Self>::Kill(bool complete) {
    // Unlike the control calls below, this one is also passed on for a tween nested in a sequence.
    if (mCore) mCore->Kill(complete, true);
}
template <class Self>
void TweenApi<Self>::Complete(bool withCallbacks) {
    // A nested tween takes its time from its sequence, so this call and the ones below ignore it
    // rather than move it out of step.
    if (mCore && !mCore->mParent) mCore->Complete(withCallbacks);
}
template <class Self>
void TweenApi<Self>::Pause() {
    if (mCore && !mCore->mParent) mCore->Pause();
}
template <class Self>
void TweenApi<Self>::Play() {
    if (mCore && !mCore->mParent) mCore->Play();
}
template <class Self>
void TweenApi<Self>::TogglePause() {
    if (!mCore || mCore->mParent) return;
    if (mCore->mPlaying) mCore->Pause();
    else mCore->Play();
}
template <class Self>
void TweenApi<Self>::Restart(bool includeDelay) {
    if (mCore && !mCore->mParent) mCore->Restart(includeDelay);
}
template <class Self>
void TweenApi<Self>::Rewind(bool includeDelay) {
    if (mCore && !mCore->mParent) mCore->Rewind(includeDelay);
}
template <class Self>
void TweenApi<Self>::Goto(float to, bool andPlay) {
    if (!mCore || !mCore->mActive || mCore->mParent) return;
    // Counts the delay as fully waited, as `to` excludes it; otherwise the tween would still have
    // delay left after the jump.
    mCore->mDelayElapsed = mCore->mDelay;
    mCore->GotoPosition(to, false, false);
    // Read after the jump, which may have completed the tween; a complete one is not left playing.
    // The flag is written directly instead of through Play or Pause.
    mCore->mPlaying = andPlay && !mCore->mComplete;
}

// The member definitions live in this file and the header declares these instantiations extern, so
// a new handle type needs a line in both places or its calls will not link.
template class TweenApi<Tween>;
template class TweenApi<Tweener>;
template class TweenApi<Sequence>;

Tweener& Tweener::SetRelative(bool relative) {
    // Ignored once the tween has started, because its start value has been taken by then.
    if (mCore && mCore->mActive && !mCore->mStarted) mCore->mRelative = relative;
    return *this;
}

Tweener& Tweener::From(bool relative) {
    if (!mCore || !mCore->mActive || mCore->mStarted) return *this;
    mCore->MakeFrom(relative);
    // Marks the tween started, since its values are settled now and not at its first update. A
    // later SetRelative or a second From on it therefore does nothing.
    mCore->mStarted = true;
    return *this;
}

// ---- sequences ----

namespace {
// Gives null for an empty or killed handle, which turns the calls below into no-ops. The cast is
// unchecked, so the core must really be a SequenceCore, as the one from NewSequence is.
detail::SequenceCore* SeqOf(const std::shared_ptr<detail::TweenCore>& c) {
    return c && c->mActive ? static_cast<detail::SequenceCore*>(c.get()) : nullptr;
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    if (auto* s = SeqOf(mCore); s && s->CanAdd(t.Core(), "Append")) {
        // The old end of the timeline is the new tween's start. With a duration of 2 the tween
        // starts at 2, and a Join after it starts at 2 as well.
        double at = s->mDuration;
        s->Add(at, t.Core());
        s->mLastInsertAt = at;
    }
    return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
    if (auto* s = SeqOf(mCore); s && s->CanAdd(t.Core(), "Prepend")) {
        t.Core()->mParent = s;  // so Span sees it as nested
        // What is already there moves back by the new tween's span before that tween goes in at 0;
        // the other way round, the new tween would be shifted too.
        s->Shift(detail::SequenceCore::Span(*t.Core()));
        s->Add(0, t.Core());
        s->mLastInsertAt = 0;
    }
    return *this;
}
Sequence& Sequence::Join(const Tween& t) {
    // Leaves mLastInsertAt alone, so several joins in a row all start together with the same
    // tween.
    if (auto* s = SeqOf(mCore); s && s->CanAdd(t.Core(), "Join")) s->Add(s->mLastInsertAt, t.Core());
    return *this;
}
Sequence& Sequence::Insert(float atPosition, const Tween& t) {
    if (auto* s = SeqOf(mCore); s && s->CanAdd(t.Core(), "Insert")) {
        // A negative position becomes 0. The clamped value is also what a following Join uses.
        double at = std::max(0.0f, atPosition);
        s->Add(at, t.Core());
        s->mLastInsertAt = at;
    }
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // Only lengthens the timeline: from 2, an interval of 0.5 makes the next Append start at 2.5.
    // A Join still lines up with the last tween, as mLastInsertAt does not change.
    if (auto* s = SeqOf(mCore); s && !s->mStarted) s->mDuration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = SeqOf(mCore); s && !s->mStarted) s->Shift(std::max(0.0f, seconds));
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> cb) {
    // Placed at the current end without adding length here, so a tween appended next starts at the
    // same time as the callback.
    if (auto* s = SeqOf(mCore); s && !s->mStarted) s->AddCallback(s->mDuration, std::move(cb));
    return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> cb) {
    // Shifts nothing, unlike Prepend: the callback shares time 0 with whatever already starts
    // there.
    if (auto* s = SeqOf(mCore); s && !s->mStarted) s->AddCallback(0, std::move(cb));
    return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> cb) {
    if (auto* s = SeqOf(mCore); s && !s->mStarted) s->AddCallback(std::max(0.0f, atPosition), std::move(cb));
    return *this;
}

// ---- the library ----

template <TweenValue T>
Tweener Tweens::To(std::function<std::type_identity_t<T>()> getter,
                   std::function<void(std::type_identity_t<T>)> setter, T endValue, float duration) {
    // T is deduced from endValue alone, because type_identity_t keeps the getter and setter out of
    // deduction. That lets callers pass plain lambdas for both.
    auto c = detail::MakeCore<detail::ValueTweener<T>>(std::move(getter), std::move(setter), endValue);
    c->mDuration = std::max(0.0f, duration);
    return Tweener(c);
}
// One instantiation for each type the TweenValue concept allows. A type added to the concept needs
// a line here too, or its calls compile but do not link.
template Tweener Tweens::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tweener Tweens::To<int32_t>(std::function<int32_t()>, std::function<void(int32_t)>, int32_t, float);
template Tweener Tweens::To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>, glm::vec2, float);
template Tweener Tweens::To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>, glm::vec3, float);
template Tweener Tweens::To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>, glm::vec4, float);
template Tweener Tweens::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tweener Tweens::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                        float duration) {
    auto c = detail::MakeCore<detail::AlphaTweener>(std::move(getter), std::move(setter), endAlpha);
    c->mDuration = std::max(0.0f, duration);
    return Tweener(c);
}

Tweener Tweens::ToText(std::function<std::string()> getter, std::function<void(std::string)> setter,
                       std::string endValue, float duration, bool richText) {
    auto c = detail::MakeCore<detail::TextTweener>(std::move(getter), std::move(setter), std::move(endValue),
                                                   richText);
    c->mDuration = std::max(0.0f, duration);
    // Text is typed at an even pace instead of following the ease a new core starts with; SetEase
    // on the returned handle can still change it.
    c->mEase = Ease::Linear;
    return Tweener(c);
}

Tweener Tweens::Timer(float duration) {
    auto c = detail::MakeCore<detail::NullTweener>();
    c->mDuration = std::max(0.0f, duration);
    return Tweener(c);
}

Sequence Tweens::NewSequence() { return Sequence(detail::MakeCore<detail::SequenceCore>()); }

int32_t Tweens::Kill(const TweenKey& key, bool complete) {
    // Accepts whatever is still active, so paused tweens and completed ones kept by
    // SetAutoKill(false) are killed and counted too.
    return detail::ForKey(key, [](const detail::TweenCore&) { return true; },
                          [&](detail::TweenCore& t) { t.Kill(complete, true); });
}
int32_t Tweens::Complete(const TweenKey& key, bool withCallbacks) {
    return detail::ForKey(
        key, [](const detail::TweenCore& t) { return !t.mComplete && t.EffectiveLoops() >= 0; },
        [&](detail::TweenCore& t) { t.Complete(withCallbacks); });
}
int32_t Tweens::Pause(const TweenKey& key) {
    return detail::ForKey(key, [](const detail::TweenCore& t) { return t.mPlaying; },
                          [](detail::TweenCore& t) { t.Pause(); });
}
int32_t Tweens::Play(const TweenKey& key) {
    // A completed tween is passed over, as it has nothing left to play; Restart accepts it.
    return detail::ForKey(key, [](const detail::TweenCore& t) { return !t.mPlaying && !t.mComplete; },
                          [](detail::TweenCore& t) { t.Play(); });
}
int32_t Tweens::Restart(const TweenKey& key, bool includeDelay) {
    return detail::ForKey(key, [](const detail::TweenCore&) { return true; },
                          [&](detail::TweenCore& t) { t.Restart(includeDelay); });
}
int32_t Tweens::Rewind(const TweenKey& key, bool includeDelay) {
    return detail::ForKey(key, [](const detail::TweenCore&) { return true; },
                          [&](detail::TweenCore& t) { t.Rewind(includeDelay); });
}
int32_t Tweens::KillAll(bool complete) {
    return detail::ForEach([](const detail::TweenCore&) { return true; },
                           [&](detail::TweenCore& t) { t.Kill(complete, true); });
}
int32_t Tweens::CompleteAll(bool withCallbacks) {
    return detail::ForEach(
        [](const detail::TweenCore& t) { return !t.mComplete && t.EffectiveLoops() >= 0; },
        [&](detail::TweenCore& t) { t.Complete(withCallbacks); });
}
int32_t Tweens::PauseAll() {
    return detail::ForEach([](const detail::TweenCore& t) { return t.mPlaying; },
                           [](detail::TweenCore& t) { t.Pause(); });
}
int32_t Tweens::PlayAll() {
    return detail::ForEach([](const detail::TweenCore& t) { return !t.mPlaying && !t.mComplete; },
                           [](detail::TweenCore& t) { t.Play(); });
}

bool Tweens::IsTweening(const TweenKey& key, bool alsoCheckIfIsPlaying) {
    for (auto& t : detail::Listed(key)) {
        // The target may have gone since the last update pass, before the tween itself was
        // stopped. Such a tween no longer counts.
        if (t->TargetDead()) continue;
        if (!alsoCheckIfIsPlaying || (t->mPlaying && !t->mComplete)) return true;
    }
    return false;
}

int32_t Tweens::TotalActiveTweens() {
    int32_t n = 0;
    // The list's size would not do as an answer, since it includes killed and nested tweens that
    // await the sweep.
    for (auto& t : detail::Reg().tweens)
        if (t->mActive && !t->mParent) ++n;
    return n;
}

int32_t Tweens::TotalPlayingTweens() {
    int32_t n = 0;
    for (auto& t : detail::Reg().tweens)
        if (t->mActive && !t->mParent && t->mPlaying && !t->mComplete) ++n;
    return n;
}

// Works in a fixed order: advance the tweens, mark those that leave, clear them from the index,
// and only then release them. Each tween picks scaled or unscaled time for itself.
void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    auto& r = detail::Reg();
    if (r.updating) return;
    r.updating = true;
    // Tweens made during this pass wait for the next one. The list may grow
    // (and move) meanwhile, but nothing leaves it before the pass ends.
    const size_t n = r.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // A plain pointer is enough here: growth of the vector moves its shared pointers, not the
        // tweens they own.
        detail::TweenCore* t = r.tweens[i].get();
        if (!t->mActive || t->mParent) continue;
        // A setter that fails (its object is gone) stops that tween; the others go on.
        if (!Guarded("a tween", nullptr, [&] { t->Update(t->mIgnoreTimeScale ? unscaledDeltaTime : deltaTime); }))
            t->Kill(false, false);
    }
    // Killed and nested tweens leave the registry, and the index with them.
    std::unordered_set<TweenKey, detail::KeyHash> dirty;
    // Collects the affected keys in a set, so each key's list is scanned once. If 100 killed
    // tweens share a target, that is one scan and not 100.
    for (auto& t : r.tweens) {
        if (t->mActive && !t->mParent) continue;
        t->mLeaving = true;
        if (!t->mTarget.empty()) dirty.insert(t->mTarget);
        if (!t->mId.empty()) dirty.insert(t->mId);
    }
    for (const TweenKey& key : dirty) {
        auto it = r.byKey.find(key);
        if (it == r.byKey.end()) continue;
        std::erase_if(it->second, [](const detail::TweenCore* t) { return t->mLeaving; });
        if (it->second.empty()) r.byKey.erase(it);
    }
    // Tests the same mark as the index clean-up, so the tweens released are exactly those whose
    // pointers were just removed.
    std::erase_if(r.tweens, [](const std::shared_ptr<detail::TweenCore>& t) { return t->mLeaving; });
    // Cleared only after the erase, as destroying a tween also destroys its callbacks and what
    // they captured; an Update called from there is still turned away.
    r.updating = false;
}

// These forward to Tweens and so match ids as well as targets. Pointers and Refs convert to
// TweenKey by themselves. Restart and Rewind keep their default here and include the delay.
int32_t DOKill(const TweenKey& target, bool complete) { return Tweens::Kill(target, complete); }
int32_t DOComplete(const TweenKey& target, bool withCallbacks) { return Tweens::Complete(target, withCallbacks); }
int32_t DOPause(const TweenKey& target) { return Tweens::Pause(target); }
int32_t DOPlay(const TweenKey& target) { return Tweens::Play(target); }
int32_t DORestart(const TweenKey& target) { return Tweens::Restart(target); }
int32_t DORewind(const TweenKey& target) { return Tweens::Rewind(target); }

}  // namespace engine
