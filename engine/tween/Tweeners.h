/*
 * Gives the timeline of TweenerCore values to move. Apart from the empty tweener, the classes hold
 * a getter and a setter, take their start in Startup and write through the setter in ApplyAt.
 * Types with plain arithmetic share one template that calculates through ValueOps, while rotation,
 * alpha, text, jumps and paths bring their own maths. GotoPosition runs Startup once before the
 * first sweep, and the relative forms depend on that, since they add the start into the stored
 * end.
 */
#pragma once
// Inside the tween library: the kinds of value tweens.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

// Arithmetic on every tweened value type.
template <class T>
struct ValueOps {
    // A type without its own specialization needs +, -, scaling by a float and glm::round.
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, float f) { return a * f; }
    static T Round(const T& v) { return glm::round(v); }
};
template <>
struct ValueOps<float> {
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Scale(float a, float f) { return a * f; }
    static float Round(float v) { return std::round(v); }
};
template <>
struct ValueOps<int32_t> {
    // Ints tween through floats and are rounded on the way out.
    static int32_t Add(int32_t a, int32_t b) { return a + b; }
    static int32_t Sub(int32_t a, int32_t b) { return a - b; }
    // A change of 10 at 0.25 gives 2.5, rounded to 3. The product is a float, so very large ints
    // lose their low digits.
    static int32_t Scale(int32_t a, float f) { return static_cast<int32_t>(std::lround(a * f)); }
    static int32_t Round(int32_t v) { return v; }
};
template <>
struct ValueOps<Color> {
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    // Alpha is scaled like the other channels and nothing is clamped, so an overshooting ease can
    // leave the range between start and end.
    static Color Scale(const Color& a, float f) { return {a.r * f, a.g * f, a.b * f, a.a * f}; }
    // Colours pass through as they are, so snapping has no effect on them.
    static Color Round(const Color& v) { return v; }
};

template <class T>
class ValueTweener : public TweenerCore {
public:
    using Ops = ValueOps<T>;
    ValueTweener(std::function<T()> g, std::function<void(T)> s, T end)
        : mGet(std::move(g)), mSet(std::move(s)), mEnd(end) {}

    void Startup() override {
        if (mGet) mStart = mGet();
        // Running this twice would add the start twice: with start 3 and a relative end of 5 the
        // end is 8, and a second run from 3 would make it 11.
        if (mRelative) mEnd = Ops::Add(mStart, mEnd);
        mChange = Ops::Sub(mEnd, mStart);
    }
    // The given end becomes the start and the current value the end: at 10 with an end of 4, the
    // tween runs from 4 to 10 and mChange is 6. Put shows the 4 immediately.
    void MakeFrom(bool relative) override {
        T current = mGet ? mGet() : T{};
        mStart = relative ? Ops::Add(current, mEnd) : mEnd;
        mEnd = current;
        mChange = Ops::Sub(mEnd, mStart);
        Put(mStart);
    }
    // An incremental tween adds a whole change per finished loop: start 0, change 5, loop 2 at 0.5
    // gives 0 + 10 + 2.5 = 12.5.
    void ApplyAt(float e, int32_t loop) override {
        T base = mStart;
        if (mLoopType == LoopType::Incremental && loop > 0)
            base = Ops::Add(base, Ops::Scale(mChange, static_cast<float>(loop)));
        Put(Ops::Add(base, Ops::Scale(mChange, e)));
    }
    void Put(T v) {
        // Rounds only what is written; the stored start and change stay exact, so rounding does
        // not build up over frames.
        if (mSnapping) v = Ops::Round(v);
        if (mSet) mSet(v);
    }

    bool mSnapping = false;

private:
    std::function<T()> mGet;
    std::function<void(T)> mSet;
    // mChange is mEnd minus mStart and has to be computed again whenever either one changes.
    T mStart{}, mEnd{}, mChange{};
};

// A rotation by the shortest way, from the current one to one computed at the start.
class QuatTweener : public TweenerCore {
public:
    using EndFn = std::function<glm::quat(const glm::quat& start, bool relative)>;
    QuatTweener(std::function<glm::quat()> g, std::function<void(glm::quat)> s, EndFn end)
        : mGet(std::move(g)), mSet(std::move(s)), mEndFn(std::move(end)) {}
    void Startup() override;
    void MakeFrom(bool relative) override;
    void ApplyAt(float e, int32_t loop) override;

private:
    std::function<glm::quat()> mGet;
    std::function<void(glm::quat)> mSet;
    EndFn mEndFn;
    // The first number is w, so both begin as no rotation.
    glm::quat mStart{1, 0, 0, 0}, mEnd{1, 0, 0, 0};
};

// Fades one channel of a colour whose setter takes the whole colour, which is why the getter is
// used on each write and not just at the start.
class AlphaTweener : public TweenerCore {
public:
    AlphaTweener(std::function<Color()> g, std::function<void(Color)> s, float end)
        : mGet(std::move(g)), mSet(std::move(s)), mEnd(end) {}
    void Startup() override;
    void MakeFrom(bool relative) override;
    void ApplyAt(float e, int32_t loop) override;

private:
    void Put(float alpha);
    std::function<Color()> mGet;
    std::function<void(Color)> mSet;
    float mStart = 0, mEnd = 0;
};

// Types the end text over the old one by visible characters, not bytes, so a multibyte character
// is not split. It does not override MakeFrom, so the base version, which does nothing, applies.
class TextTweener : public TweenerCore {
public:
    TextTweener(std::function<std::string()> g, std::function<void(std::string)> s, std::string end, bool rich)
        : mGet(std::move(g)), mSet(std::move(s)), mEnd(std::move(end)), mRich(rich) {}
    void Startup() override;
    void ApplyAt(float e, int32_t loop) override;

private:
    std::function<std::string()> mGet;
    std::function<void(std::string)> mSet;
    std::string mStart, mEnd;
    // Applies to the end text; tags in the old text count as ordinary characters.
    bool mRich;
    // Byte ends of each visible character of the end text (tags kept whole), and of the start text.
    std::vector<size_t> mEndMarks, mStartMarks;
};

// Travels to an end point in hops.
class JumpTweener : public TweenerCore {
public:
    // Fewer than one jump is raised to one, since a count of zero would flatten the hop to
    // nothing.
    JumpTweener(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, glm::vec3 end, float power,
                int32_t jumps)
        : mGet(std::move(g)), mSet(std::move(s)), mEnd(end), mPower(power), mJumps(jumps < 1 ? 1 : jumps) {}
    void Startup() override;
    void ApplyAt(float e, int32_t loop) override;
    bool mSnapping = false;

private:
    std::function<glm::vec3()> mGet;
    std::function<void(glm::vec3)> mSet;
    glm::vec3 mStart{0}, mEnd{0};
    // Height of each hop above the line of travel, added to y.
    float mPower;
    int32_t mJumps;
};

enum class PathKind : uint8_t { Linear, CatmullRom };

// Travels through waypoints at an even speed.
class PathTweener : public TweenerCore {
public:
    // Resolution is at least 1 because Startup divides by it and needs a sample at the end of each
    // segment.
    PathTweener(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, std::vector<glm::vec3> waypoints,
                PathKind kind, int32_t resolution)
        : mGet(std::move(g)),
          mSet(std::move(s)),
          mWaypoints(std::move(waypoints)),
          mKind(kind),
          mResolution(resolution < 1 ? 1 : resolution) {}
    void Startup() override;
    void ApplyAt(float e, int32_t loop) override;
    // A point of the path at a fraction of its length (after Startup).
    glm::vec3 PointAt(float fraction) const;

private:
    glm::vec3 Curve(size_t segment, float u) const;
    std::function<glm::vec3()> mGet;
    std::function<void(glm::vec3)> mSet;
    // mWaypoints stays as given; mPoints is rebuilt from it by Startup, with the start point in
    // front.
    std::vector<glm::vec3> mWaypoints, mPoints;
    PathKind mKind;
    int32_t mResolution;
    // Both grow together, so one index fits both, and mLengths does not decrease, as the binary
    // search in PointAt requires.
    std::vector<float> mParams, mLengths;  // samples: curve parameter (segment + u) and distance so far
};

// Writes no value, yet delay, loops and callbacks run as for other tweens, so it can serve as a
// plain stretch of time.
class NullTweener : public TweenerCore {
public:
    void ApplyAt(float, int32_t) override {}
};

// Logs a shortcut called without a target; the handle it returns is empty.
Tweener MissingTarget(const char* shortcut);

}  // namespace engine::detail
