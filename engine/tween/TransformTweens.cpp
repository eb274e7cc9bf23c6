/*
 * Turns changes of a transform's position, scale and rotation into tweens. Each public function
 * turns away a null transform, then pairs a getter with a setter, mostly through a helper that
 * picks world or local accessors, and builds a core of the matching kind: vector, float,
 * quaternion, path or jump. Finish then gives the core its duration, target key and target life
 * and wraps it in the Tweener handle. The lambdas capture the bare Transform pointer, so they do
 * not keep the transform alive.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/Tweeners.h"

namespace engine {

namespace {

using detail::MakeCore;

template <class Core>
Tweener Finish(const std::shared_ptr<Core>& c, Transform* t, float duration) {
    // A negative duration becomes 0. So does NaN, because std::max keeps its first argument when
    // the comparison is false.
    c->mDuration = std::max(0.0f, duration);
    detail::SetKey(*c, &detail::TweenCore::mTarget, TweenKey(t));
    // Calls through the pointer, so the null checks in the public functions must come before any
    // helper runs.
    c->mTargetLife = t->Life();
    return Tweener(c);
}

Tweener Vec3(Transform* t, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to,
             float duration, bool snapping) {
    auto c = MakeCore<detail::ValueTweener<glm::vec3>>(std::move(get), std::move(set), to);
    // Set while the concrete core is still at hand; Finish gives back only the handle.
    c->mSnapping = snapping;
    return Finish(c, t, duration);
}

Tweener Float(Transform* t, std::function<float()> get, std::function<void(float)> set, float to, float duration,
              bool snapping) {
    auto c = MakeCore<detail::ValueTweener<float>>(std::move(get), std::move(set), to);
    c->mSnapping = snapping;
    return Finish(c, t, duration);
}

// One axis of a vector property; the other axes are left as they are.
template <int Axis>
Tweener PositionAxis(Transform* t, float to, float duration, bool snapping, bool local) {
    if (local)
        return Float(
            t, [t] { return t->localPosition()[Axis]; },
            [t](float v) {
                // Reads the vector afresh on each call, so tweens of different axes can run
                // together: with position (1, 2, 3), Axis 1 and v = 5, it writes (1, 5, 3). A
                // vector captured once would undo what the other tweens had moved.
                glm::vec3 p = t->localPosition();
                p[Axis] = v;
                t->SetLocalPosition(p);
            },
            to, duration, snapping);
    return Float(
        t, [t] { return t->position()[Axis]; },
        [t](float v) {
            // The other two axes are kept as world values, so under a rotated parent the local
            // position may change on more than one axis.
            glm::vec3 p = t->position();
            p[Axis] = v;
            t->SetPosition(p);
        },
        to, duration, snapping);
}

template <int Axis>
Tweener ScaleAxis(Transform* t, float to, float duration) {
    return Float(
        t, [t] { return t->localScale()[Axis]; },
        [t](float v) {
            // Read afresh for the same reason as in PositionAxis: the other axes may have their
            // own tweens.
            glm::vec3 s = t->localScale();
            s[Axis] = v;
            t->SetLocalScale(s);
        },
        to, duration, false);
}

// Many angle triples describe one rotation and glm picks one, with the middle angle within
// -90..90. QuatOf of (0, 0, 270) reads back as about (0, 0, -90), so do not expect a caller's own
// numbers back.
glm::vec3 EulerOf(const glm::quat& q) { return glm::degrees(glm::eulerAngles(q)); }
glm::quat QuatOf(const glm::vec3& euler) { return glm::quat(glm::radians(euler)); }

Tweener Rotate(Transform* t, glm::vec3 to, float duration, RotateMode mode, bool local) {
    // The two branches make lambdas of different types; std::function gives them one type to
    // share.
    std::function<glm::quat()> get;
    std::function<void(glm::quat)> set;
    if (local) {
        get = [t] { return t->localRotation(); };
        set = [t](glm::quat q) { t->SetLocalRotation(q); };
    } else {
        get = [t] { return t->rotation(); };
        set = [t](glm::quat q) { t->SetRotation(q); };
    }
    // Interpolates the angles as a plain vector, so whole turns count: from zero to (0, 0, 720)
    // the setter is given angles such as 180, 360 and 540. As a quaternion that end is the same
    // orientation as the start, and there would be no turn to make.
    if (mode == RotateMode::FastBeyond360) {
        return Vec3(
            t, [get] { return EulerOf(get()); }, [set](glm::vec3 e) { set(QuatOf(e)); }, to, duration, false);
    }
    // The end is a function because a relative one depends on the start. Angles are added in
    // degrees: start (0, 0, 30) and `to` (0, 0, 90) end at (0, 0, 120). When not relative, the
    // start is ignored.
    auto end = [to](const glm::quat& start, bool relative) {
        return relative ? QuatOf(EulerOf(start) + to) : QuatOf(to);
    };
    return Finish(MakeCore<detail::QuatTweener>(std::move(get), std::move(set), end), t, duration);
}

Tweener Quaternion(Transform* t, glm::quat to, float duration, bool local) {
    std::function<glm::quat()> get;
    std::function<void(glm::quat)> set;
    if (local) {
        get = [t] { return t->localRotation(); };
        set = [t](glm::quat q) { t->SetLocalRotation(q); };
    } else {
        get = [t] { return t->rotation(); };
        set = [t](glm::quat q) { t->SetRotation(q); };
    }
    // Relative multiplies here instead of adding angles. With `to` on the right it is applied
    // first, so it turns about the start's own axes.
    auto end = [to](const glm::quat& start, bool relative) { return relative ? start * to : to; };
    return Finish(MakeCore<detail::QuatTweener>(std::move(get), std::move(set), end), t, duration);
}

Tweener Path(Transform* t, std::vector<glm::vec3> waypoints, float duration, PathType type, int32_t resolution,
             bool local) {
    std::function<glm::vec3()> get;
    std::function<void(glm::vec3)> set;
    if (local) {
        get = [t] { return t->localPosition(); };
        set = [t](glm::vec3 p) { t->SetLocalPosition(p); };
    } else {
        get = [t] { return t->position(); };
        set = [t](glm::vec3 p) { t->SetPosition(p); };
    }
    // Any type other than CatmullRom is treated as Linear.
    auto kind = type == PathType::CatmullRom ? detail::PathKind::CatmullRom : detail::PathKind::Linear;
    // The waypoints are not converted: they must be in the same space, local or world, as the
    // accessors chosen above.
    return Finish(MakeCore<detail::PathTweener>(std::move(get), std::move(set), std::move(waypoints), kind, resolution),
                  t, duration);
}

Tweener Jump(Transform* t, glm::vec3 to, float power, int32_t jumps, float duration, bool snapping, bool local) {
    std::function<glm::vec3()> get;
    std::function<void(glm::vec3)> set;
    if (local) {
        get = [t] { return t->localPosition(); };
        set = [t](glm::vec3 p) { t->SetLocalPosition(p); };
    } else {
        get = [t] { return t->position(); };
        set = [t](glm::vec3 p) { t->SetPosition(p); };
    }
    // `to` is likewise taken in the space that `local` selects.
    auto c = MakeCore<detail::JumpTweener>(std::move(get), std::move(set), to, power, jumps);
    c->mSnapping = snapping;
    return Finish(c, t, duration);
}

}  // namespace

Tweener DOMove(Transform* t, const glm::vec3& to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOMove");
    return Vec3(
        t, [t] { return t->position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, to, duration, snapping);
}
Tweener DOMoveX(Transform* t, float to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOMoveX");
    // The template argument indexes the vector (0 is x, 1 is y, 2 is z); the final false selects
    // world space, and the local variants pass true.
    return PositionAxis<0>(t, to, duration, snapping, false);
}
Tweener DOMoveY(Transform* t, float to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOMoveY");
    return PositionAxis<1>(t, to, duration, snapping, false);
}
Tweener DOMoveZ(Transform* t, float to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOMoveZ");
    return PositionAxis<2>(t, to, duration, snapping, false);
}
Tweener DOLocalMove(Transform* t, const glm::vec3& to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOLocalMove");
    return Vec3(
        t, [t] { return t->localPosition(); }, [t](glm::vec3 p) { t->SetLocalPosition(p); }, to, duration,
        snapping);
}
Tweener DOLocalMoveX(Transform* t, float to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOLocalMoveX");
    return PositionAxis<0>(t, to, duration, snapping, true);
}
Tweener DOLocalMoveY(Transform* t, float to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOLocalMoveY");
    return PositionAxis<1>(t, to, duration, snapping, true);
}
Tweener DOLocalMoveZ(Transform* t, float to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOLocalMoveZ");
    return PositionAxis<2>(t, to, duration, snapping, true);
}

Tweener DOJump(Transform* t, const glm::vec3& to, float jumpPower, int32_t jumps, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOJump");
    return Jump(t, to, jumpPower, jumps, duration, snapping, false);
}
Tweener DOLocalJump(Transform* t, const glm::vec3& to, float jumpPower, int32_t jumps, float duration,
                    bool snapping) {
    if (!t) return detail::MissingTarget("DOLocalJump");
    return Jump(t, to, jumpPower, jumps, duration, snapping, true);
}

// The same factor on all three axes; the null check is left to the vector overload.
Tweener DOScale(Transform* t, float to, float duration) { return DOScale(t, glm::vec3(to), duration); }
Tweener DOScale(Transform* t, const glm::vec3& to, float duration) {
    if (!t) return detail::MissingTarget("DOScale");
    return Vec3(
        t, [t] { return t->localScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); }, to, duration, false);
}
Tweener DOScaleX(Transform* t, float to, float duration) {
    if (!t) return detail::MissingTarget("DOScaleX");
    return ScaleAxis<0>(t, to, duration);
}
Tweener DOScaleY(Transform* t, float to, float duration) {
    if (!t) return detail::MissingTarget("DOScaleY");
    return ScaleAxis<1>(t, to, duration);
}
Tweener DOScaleZ(Transform* t, float to, float duration) {
    if (!t) return detail::MissingTarget("DOScaleZ");
    return ScaleAxis<2>(t, to, duration);
}

Tweener DORotate(Transform* t, const glm::vec3& to, float duration, RotateMode mode) {
    if (!t) return detail::MissingTarget("DORotate");
    return Rotate(t, to, duration, mode, false);
}
Tweener DOLocalRotate(Transform* t, const glm::vec3& to, float duration, RotateMode mode) {
    if (!t) return detail::MissingTarget("DOLocalRotate");
    return Rotate(t, to, duration, mode, true);
}
Tweener DORotateQuaternion(Transform* t, const glm::quat& to, float duration) {
    if (!t) return detail::MissingTarget("DORotateQuaternion");
    // No RotateMode to choose here, since a quaternion cannot hold whole turns.
    return Quaternion(t, to, duration, false);
}
Tweener DOLocalRotateQuaternion(Transform* t, const glm::quat& to, float duration) {
    if (!t) return detail::MissingTarget("DOLocalRotateQuaternion");
    return Quaternion(t, to, duration, true);
}

Tweener DOLookAt(Transform* t, const glm::vec3& towards, float duration, AxisConstraint constraint,
                 const glm::vec3& up) {
    if (!t) return detail::MissingTarget("DOLookAt");
    // Reads the position when the core asks for the end, not at this call, so earlier movement is
    // taken into account. The relative flag is ignored, as the goal is a point in the world.
    auto end = [t, towards, constraint, up](const glm::quat& start, bool) {
        // With constraint Y an offset of (3, 5, 4) becomes (3, 0, 4), and (0.6, 0, 0.8) once
        // normalized.
        glm::vec3 dir = towards - t->position();
        // A constrained turn keeps to the plane around its axis.
        if (constraint == AxisConstraint::X) dir.x = 0;
        else if (constraint == AxisConstraint::Y) dir.y = 0;
        else if (constraint == AxisConstraint::Z) dir.z = 0;
        // No direction is left when the point is at the transform or lies straight along the
        // constrained axis, such as overhead with Y. Normalizing would divide by zero, so the
        // rotation stays as it started.
        if (glm::length(dir) < 1e-6f) return start;
        dir = glm::normalize(dir);
        glm::vec3 u = up;
        // Looking almost along `up`, within about 0.8 degrees either way, leaves no usable
        // sideways axis. With the default up, a look straight overhead takes world z as its up
        // instead.
        if (std::abs(glm::dot(dir, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
        // The left-handed form points +z along `dir`; the right-handed one would point -z there.
        // It expects a unit direction.
        return glm::quatLookAtLH(dir, u);
    };
    return Finish(MakeCore<detail::QuatTweener>([t] { return t->rotation(); },
                                                [t](glm::quat q) { t->SetRotation(q); }, end),
                  t, duration);
}

Tweener DOPath(Transform* t, std::vector<glm::vec3> waypoints, float duration, PathType type, PathMode,
               int32_t resolution) {
    if (!t) return detail::MissingTarget("DOPath");
    // Moved on from the by-value parameter, so the list is not copied again on its way to the
    // core.
    return Path(t, std::move(waypoints), duration, type, resolution, false);
}
Tweener DOLocalPath(Transform* t, std::vector<glm::vec3> waypoints, float duration, PathType type, PathMode,
                    int32_t resolution) {
    if (!t) return detail::MissingTarget("DOLocalPath");
    return Path(t, std::move(waypoints), duration, type, resolution, true);
}

// The header's DOColor and DOFade templates call these two for a null object, which keeps
// detail::MissingTarget out of the header.
Tweener DOColorMissing() { return detail::MissingTarget("DOColor"); }
Tweener DOFadeMissing() { return detail::MissingTarget("DOFade"); }

}  // namespace engine
