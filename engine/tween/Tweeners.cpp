/*
 * Works out the values for tweens that need more than a scaled change: rotation, alpha, text,
 * jumps and paths. Startup reads the current value and settles the end, or for a path measures the
 * curve; ApplyAt then turns an eased fraction and a loop index into one call of the setter.
 * Getters and setters may be empty and are tested before use. ApplyAt relies on what Startup or
 * MakeFrom stored, so one of them has to run first.
 */
#include "engine/tween/Tweeners.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::detail {

Tweener MissingTarget(const char* shortcut) {
    Log::Error(std::string(shortcut) + ": no target (the object is missing or destroyed); nothing tweens");
    return Tweener();
}

// ---- rotation ----

void QuatTweener::Startup() {
    if (mGet) mStart = mGet();
    // The end is computed from the start just read; without an end function the rotation stays
    // where it is.
    mEnd = mEndFn ? mEndFn(mStart, mRelative) : mStart;
}

void QuatTweener::MakeFrom(bool relative) {
    glm::quat current = mGet ? mGet() : glm::quat(1, 0, 0, 0);
    mStart = mEndFn ? mEndFn(current, relative) : current;
    mEnd = current;
    // Shows the new start at once, rather than leaving the old rotation visible until the first
    // step.
    if (mSet) mSet(mStart);
}

void QuatTweener::ApplyAt(float e, int32_t loop) {
    glm::quat from = mStart, to = mEnd;
    // Each loop carries on from where the last one ended: for a quarter turn, loop 2 runs from 180
    // to 270 degrees. The cap of 360 bounds the work for a high loop index, and the normalizing
    // below removes drift from the repeated products.
    if (mLoopType == LoopType::Incremental && loop > 0) {
        glm::quat step = mEnd * glm::inverse(mStart);
        for (int32_t i = 0; i < loop && i < 360; ++i) from = step * from;
        to = step * from;
    }
    if (mSet) mSet(glm::normalize(glm::slerp(from, to, e)));
}

// ---- alpha ----

void AlphaTweener::Startup() {
    if (mGet) mStart = mGet().a;
    // With a start of 0.5, a relative end of 0.2 becomes 0.7.
    if (mRelative) mEnd += mStart;
}

void AlphaTweener::MakeFrom(bool relative) {
    float current = mGet ? mGet().a : 1.0f;
    mStart = relative ? current + mEnd : mEnd;
    mEnd = current;
    Put(mStart);
}

void AlphaTweener::ApplyAt(float e, int32_t loop) {
    float base = mStart;
    if (mLoopType == LoopType::Incremental && loop > 0) base += (mEnd - mStart) * static_cast<float>(loop);
    Put(base + (mEnd - mStart) * e);
}

void AlphaTweener::Put(float alpha) {
    if (!mSet) return;
    // The colour is read again for each write, so red, green and blue changed by others during the
    // fade are kept.
    Color c = mGet ? mGet() : Color();
    c.a = alpha;
    mSet(c);
}

// ---- text ----

namespace {
// The high bits of the first byte give the length: 0xE2 starts a character of 3 bytes. A byte that
// cannot start one counts as 1, so the scan still moves on.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// The byte end of each visible character; tags ("<...>") ride with the
// character before them so that they are never cut.
std::vector<size_t> VisibleMarks(const std::string& s, bool rich) {
    std::vector<size_t> marks;
    size_t i = 0;
    while (i < s.size()) {
        // For "a<b>c" the marks are 4 and 5: the tag is added to the end of "a". A "<" that is not
        // closed counts as an ordinary character.
        if (rich && s[i] == '<') {
            size_t close = s.find('>', i);
            if (close != std::string::npos) {
                i = close + 1;
                if (!marks.empty()) marks.back() = i;
                continue;
            }
        }
        // The limit keeps a character cut off at the end of the string from giving a mark beyond
        // it.
        i = std::min(s.size(), i + Utf8Length(static_cast<unsigned char>(s[i])));
        marks.push_back(i);
    }
    return marks;
}
}  // namespace

void TextTweener::Startup() {
    mStart = mGet ? mGet() : std::string();
    mEndMarks = VisibleMarks(mEnd, mRich);
    mStartMarks = VisibleMarks(mStart, false);
}

void TextTweener::ApplyAt(float e, int32_t) {
    if (!mSet) return;
    // Eases can overshoot; without the clamp n could pass the last mark and be used as an index
    // below.
    e = std::clamp(e, 0.0f, 1.0f);
    // Five characters at 0.5 give 2.5, rounded to 3.
    auto n = static_cast<size_t>(std::lround(e * static_cast<float>(mEndMarks.size())));
    // Leading tags come before the first character.
    size_t leading = 0;
    if (mRich)
        while (leading < mEnd.size() && mEnd[leading] == '<') {
            size_t close = mEnd.find('>', leading);
            if (close == std::string::npos) break;
            leading = close + 1;
        }
    std::string out = n == 0 ? mEnd.substr(0, leading) : mEnd.substr(0, mEndMarks[n - 1]);
    // What is not typed over yet still shows the old text.
    if (n < mStartMarks.size()) {
        size_t from = n == 0 ? 0 : mStartMarks[n - 1];
        out += mStart.substr(from);
    }
    mSet(std::move(out));
}

// ---- jump ----

void JumpTweener::Startup() {
    if (mGet) mStart = mGet();
    if (mRelative) mEnd += mStart;
}

void JumpTweener::ApplyAt(float e, int32_t loop) {
    glm::vec3 change = mEnd - mStart;
    glm::vec3 base = mStart;
    if (mLoopType == LoopType::Incremental && loop > 0) base += change * static_cast<float>(loop);
    glm::vec3 p = base + change * e;
    // Travel follows the raw ease, while hops use the clamped fraction. With 2 jumps, 0.25 gives
    // along 0.5 and hop 0.5, where 4 * 0.5 * 0.5 = 1 lifts the point by the full mPower.
    float along = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(mJumps);
    float hop = along - std::floor(along);
    if (along >= static_cast<float>(mJumps)) hop = 0;
    p.y += mPower * 4.0f * hop * (1.0f - hop);
    if (mSnapping) p = glm::round(p);
    if (mSet) mSet(p);
}

// ---- path ----

glm::vec3 PathTweener::Curve(size_t seg, float u) const {
    const glm::vec3& p1 = mPoints[seg];
    const glm::vec3& p2 = mPoints[seg + 1];
    if (mKind == PathKind::Linear) return p1 + (p2 - p1) * u;
    // Catmull-Rom; the ends are continued straight.
    glm::vec3 p0 = seg > 0 ? mPoints[seg - 1] : p1 - (p2 - p1);
    glm::vec3 p3 = seg + 2 < mPoints.size() ? mPoints[seg + 2] : p2 + (p2 - p1);
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

void PathTweener::Startup() {
    glm::vec3 start = mGet ? mGet() : glm::vec3(0);
    mPoints.clear();
    mPoints.push_back(start);
    // Relative waypoints are offsets from the start, not from the waypoint before.
    for (const auto& w : mWaypoints) mPoints.push_back(mRelative ? start + w : w);
    mParams.clear();
    mLengths.clear();
    if (mPoints.size() < 2) return;
    mParams.push_back(0);
    mLengths.push_back(0);
    glm::vec3 prev = mPoints[0];
    float total = 0;
    // Two segments at a resolution of 10 give 21 entries in each table, the first being the start
    // at distance 0.
    for (size_t seg = 0; seg + 1 < mPoints.size(); ++seg) {
        for (int32_t i = 1; i <= mResolution; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(mResolution);
            glm::vec3 p = Curve(seg, u);
            total += glm::length(p - prev);
            prev = p;
            mParams.push_back(static_cast<float>(seg) + u);
            mLengths.push_back(total);
        }
    }
}

glm::vec3 PathTweener::PointAt(float fraction) const {
    if (mPoints.empty()) return glm::vec3(0);
    if (mPoints.size() < 2) return mPoints[0];
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    float total = mLengths.back();
    float param;
    // All samples coincide, so there is no distance to divide by and the fraction is spread over
    // the segments instead.
    if (total <= 0) {
        param = fraction * static_cast<float>(mPoints.size() - 1);
    } else {
        float want = fraction * total;
        auto it = std::lower_bound(mLengths.begin(), mLengths.end(), want);
        // At least 1, because the entry before j is read. With lengths 0, 2, 6 and want 3, j is 2
        // and f is (3 - 2) / 4 = 0.25, a quarter of the way between those samples.
        size_t j = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - mLengths.begin()));
        j = std::min(j, mLengths.size() - 1);
        float l0 = mLengths[j - 1], l1 = mLengths[j];
        float f = l1 > l0 ? (want - l0) / (l1 - l0) : 0.0f;
        param = mParams[j - 1] + (mParams[j] - mParams[j - 1]) * f;
    }
    auto seg = static_cast<size_t>(std::floor(param));
    // At the very end param equals the number of segments, and Curve has no such segment.
    if (seg >= mPoints.size() - 1) return mPoints.back();
    return Curve(seg, param - static_cast<float>(seg));
}

void PathTweener::ApplyAt(float e, int32_t loop) {
    if (!mSet || mPoints.empty()) return;
    glm::vec3 p = PointAt(e);
    if (mLoopType == LoopType::Incremental && loop > 0)
        p += (mPoints.back() - mPoints.front()) * static_cast<float>(loop);
    mSet(p);
}

}  // namespace engine::detail
