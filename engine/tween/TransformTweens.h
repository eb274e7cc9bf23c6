#pragma once
// Shortcuts that tween a transform, and the colour and fade of anything with
// a colour: DOMove(transform, to, 1.0f).SetEase(Ease::OutBack). Each one
// targets what it animates, so Tweens::Kill(transform) finds it, and a
// missing target logs an error and gives an empty handle.

#include <concepts>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Transform;

enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // through the Euler angles, whole turns kept
};
enum class AxisConstraint : uint8_t { None, X, Y, Z };
enum class PathType : uint8_t { Linear, CatmullRom };
// Paths always move in full 3D; the mode is kept for the callers' shape.
enum class PathMode : uint8_t { Ignore, Full3D, TopDown2D, Sidescroller2D };

Tweener DOMove(Transform* t, const glm::vec3& to, float duration, bool snapping = false);
Tweener DOMoveX(Transform* t, float to, float duration, bool snapping = false);
Tweener DOMoveY(Transform* t, float to, float duration, bool snapping = false);
Tweener DOMoveZ(Transform* t, float to, float duration, bool snapping = false);
Tweener DOLocalMove(Transform* t, const glm::vec3& to, float duration, bool snapping = false);
Tweener DOLocalMoveX(Transform* t, float to, float duration, bool snapping = false);
Tweener DOLocalMoveY(Transform* t, float to, float duration, bool snapping = false);
Tweener DOLocalMoveZ(Transform* t, float to, float duration, bool snapping = false);

// Hops to `to`: `jumps` arcs of height `jumpPower` on the way.
Tweener DOJump(Transform* t, const glm::vec3& to, float jumpPower, int32_t jumps, float duration,
               bool snapping = false);
Tweener DOLocalJump(Transform* t, const glm::vec3& to, float jumpPower, int32_t jumps, float duration,
                    bool snapping = false);

// Local scale.
Tweener DOScale(Transform* t, float to, float duration);
Tweener DOScale(Transform* t, const glm::vec3& to, float duration);
Tweener DOScaleX(Transform* t, float to, float duration);
Tweener DOScaleY(Transform* t, float to, float duration);
Tweener DOScaleZ(Transform* t, float to, float duration);

// Euler angles in degrees.
Tweener DORotate(Transform* t, const glm::vec3& to, float duration, RotateMode mode = RotateMode::Fast);
Tweener DOLocalRotate(Transform* t, const glm::vec3& to, float duration, RotateMode mode = RotateMode::Fast);
Tweener DORotateQuaternion(Transform* t, const glm::quat& to, float duration);
Tweener DOLocalRotateQuaternion(Transform* t, const glm::quat& to, float duration);
// Turns the transform's forward (+z) towards a world point, taken when the tween starts.
Tweener DOLookAt(Transform* t, const glm::vec3& towards, float duration,
                 AxisConstraint constraint = AxisConstraint::None, const glm::vec3& up = glm::vec3(0, 1, 0));

// Through waypoints, starting where the transform is when the tween starts;
// resolution: samples per segment for the even speed along curves.
Tweener DOPath(Transform* t, std::vector<glm::vec3> waypoints, float duration, PathType type = PathType::Linear,
               PathMode mode = PathMode::Full3D, int32_t resolution = 10);
Tweener DOLocalPath(Transform* t, std::vector<glm::vec3> waypoints, float duration,
                    PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int32_t resolution = 10);

// Anything with `color()` and `SetColor(Color)`: images, texts, materials.
template <class G>
concept HasColor = requires(G* g, Color c) {
    { g->color() } -> std::convertible_to<Color>;
    g->SetColor(c);
};

// Log the missing target and give an empty handle.
Tweener DOColorMissing();
Tweener DOFadeMissing();

template <HasColor G>
Tweener DOColor(G* g, const Color& to, float duration) {
    if (!g) return DOColorMissing();
    return Tweens::To<Color>([g] { return Color(g->color()); }, [g](Color c) { g->SetColor(c); }, to, duration)
        .SetTarget(g);
}

template <HasColor G>
Tweener DOFade(G* g, float toAlpha, float duration) {
    if (!g) return DOFadeMissing();
    return Tweens::ToAlpha([g] { return Color(g->color()); }, [g](Color c) { g->SetColor(c); }, toAlpha, duration)
        .SetTarget(g);
}

}  // namespace engine
