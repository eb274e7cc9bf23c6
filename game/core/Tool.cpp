/*
 * Stateless helpers: a recursive search of a scene tree by name, points on a Bezier curve, two
 * endless tween animations, wrapping into a range and a transform's path. Collect serves both
 * searches, and CreateBezierPoints samples MultiPointBezier, which weights each anchor through
 * Erxiangshi. A null transform or animator gives an empty or zero result.
 */
#include "game/core/Tool.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/EventSystem.h"

namespace game {
namespace {
void Collect(engine::Transform* t, const std::string& name, std::vector<engine::Transform*>& out, bool firstOnly) {
    // Testing the result here as well ends the search in the remaining siblings once one match is
    // found.
    if (!t || (firstOnly && !out.empty())) return;
    if (t->name() == name) {
        out.push_back(t);
        if (firstOnly) return;
    }
    for (engine::Transform* c : t->Children()) Collect(c, name, out, firstOnly);
}
}  // namespace

engine::Transform* Tool::FindChild(engine::Transform* parent, const std::string& childName) {
    std::vector<engine::Transform*> out;
    Collect(parent, childName, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<engine::Transform*> Tool::FindChildList(engine::Transform* parent, const std::string& childName) {
    std::vector<engine::Transform*> out;
    Collect(parent, childName, out, false);
    return out;
}

// Multiplies numerator and denominator separately: C(4, 2) is (4 * 3) / (1 * 2) = 6. An `end`
// above a non-negative `start` meets a factor of 0 and gives 0.
float Tool::Erxiangshi(int32_t start, int32_t end) {
    if (end <= 0) return 1;
    float num = 1, den = 1;
    for (int32_t i = 0; i < end; ++i) {
        num *= static_cast<float>(start - i);
        den *= static_cast<float>(i + 1);
    }
    return num / den;
}

// For three points at t = 0.5 the weights are 0.25, 0.5 and 0.25, which add up to 1. No points
// give the zero vector.
glm::vec3 Tool::MultiPointBezier(const std::vector<glm::vec3>& points, float t) {
    glm::vec3 sum(0.0f);
    if (points.empty()) return sum;
    const int32_t n = static_cast<int32_t>(points.size()) - 1;
    for (int32_t i = 0; i <= n; ++i) {
        // 0^0 counts as 1.
        float a = (n - i) == 0 ? 1.0f : std::pow(1.0f - t, static_cast<float>(n - i));
        float b = i == 0 ? 1.0f : std::pow(t, static_cast<float>(i));
        sum += Erxiangshi(n, i) * a * b * points[static_cast<size_t>(i)];
    }
    return sum;
}

// An amount of 4 samples t = 0, 0.25, 0.5 and 0.75; 0 or less gives an empty list.
std::vector<glm::vec3> Tool::CreateBezierPoints(const std::vector<glm::vec3>& anchorPoints, int32_t pointsAmount) {
    std::vector<glm::vec3> out;
    for (int32_t i = 0; i < pointsAmount; ++i)
        out.push_back(MultiPointBezier(anchorPoints, static_cast<float>(i) / static_cast<float>(pointsAmount)));
    return out;
}

engine::Tweener Tool::TransScaleYoyoAni(engine::Transform* trans, float minScale, float maxScale, float aniTime) {
    if (!trans) return {};
    trans->SetLocalScale(glm::vec3(minScale));
    return engine::DOScale(trans, maxScale, aniTime).SetLoops(-1, engine::LoopType::Yoyo);
}

engine::Sequence Tool::TransShakeAni(engine::Transform* trans) {
    if (!trans) return {};
    engine::Sequence s = engine::Tweens::NewSequence();
    s.SetAutoKill(false);
    // The outer turns cover 35 degrees in 0.1 s and the inner ones 70 in 0.2 s, so from rest the
    // average speed stays equal. One loop lasts 0.8 s plus the pause.
    s.Append(engine::DOLocalRotate(trans, {0, 0, 35}, 0.1f));
    s.Append(engine::DOLocalRotate(trans, {0, 0, -35}, 0.2f));
    s.Append(engine::DOLocalRotate(trans, {0, 0, 35}, 0.2f));
    s.Append(engine::DOLocalRotate(trans, {0, 0, -35}, 0.2f));
    s.Append(engine::DOLocalRotate(trans, {0, 0, 0}, 0.1f));
    s.AppendInterval(2.0f);
    s.SetLoops(-1);
    return s;
}

float Tool::GetAniClipLength(const engine::Animator* ani, const std::string& clipName) {
    return ani ? ani->GetClipLength(clipName) : 0.0f;
}

bool Tool::IsPointerOverUIObject() { return engine::EventSystem::IsPointerOverUi(); }

float Tool::Repeat(float value, float length) {
    // Written as a negation so that a NaN length is caught too.
    if (!(length > 0) || !std::isfinite(value)) return 0;
    float r = std::fmod(value, length);
    if (r < 0) r += length;
    // A tiny negative remainder plus `length` can round to `length` itself, which lies outside the
    // range; this brings it back to 0.
    if (r >= length) r -= length;
    return r;
}

std::string TransformEx::FullName(const engine::Transform* tran) {
    if (!tran) return "";
    std::vector<const engine::Transform*> chain;
    // Gathered from `tran` up to the root, hence the reverse walk below.
    for (const engine::Transform* t = tran; t; t = t->parent()) chain.push_back(t);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += "/";
        out += (*it)->name();
    }
    return out;
}

}  // namespace game
