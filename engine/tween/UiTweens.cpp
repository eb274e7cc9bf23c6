/*
 * Builds tweens for properties of UI objects. Most shortcuts reject a null target, wrap the
 * property's getter and setter in lambdas and hand them to one helper that makes, registers and
 * binds the tween; text goes through Tweens::ToText. The lambdas hold raw pointers, so the helper
 * also stores the target's life token, which TargetDead tests before values are applied.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/Tweeners.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Expects a target that is not null, since Life is called on it; the callers test for that first.
template <class T, class Target>
Tweener Value(Target* target, std::function<T()> get, std::function<void(T)> set, T to, float duration,
              bool snapping) {
    auto c = detail::MakeCore<detail::ValueTweener<T>>(std::move(get), std::move(set), to);
    // A negative duration becomes 0, which reaches the end value on the first step.
    c->mDuration = std::max(0.0f, duration);
    c->mSnapping = snapping;
    detail::SetKey(*c, &detail::TweenCore::mTarget, TweenKey(target));
    // Without this token the tween would go on calling the lambdas after the target is gone.
    c->mTargetLife = target->Life();
    return Tweener(c);
}

}  // namespace

Tweener DOAnchorPos(RectTransform* t, const glm::vec2& to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOAnchorPos");
    // The value type is written out because it cannot be deduced from a lambda passed as a
    // std::function.
    return Value<glm::vec2>(
        t, [t] { return t->anchoredPosition(); }, [t](glm::vec2 p) { t->SetAnchoredPosition(p); }, to, duration,
        snapping);
}

Tweener DOAnchorPosX(RectTransform* t, float to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOAnchorPosX");
    // The setter reads y afresh for each write, so a tween of y can run at the same time without
    // either undoing the other.
    return Value<float>(
        t, [t] { return t->anchoredPosition().x; },
        [t](float x) { t->SetAnchoredPosition({x, t->anchoredPosition().y}); }, to, duration, snapping);
}

Tweener DOAnchorPosY(RectTransform* t, float to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOAnchorPosY");
    // The counterpart for y keeps whatever x is at the moment of the write.
    return Value<float>(
        t, [t] { return t->anchoredPosition().y; },
        [t](float y) { t->SetAnchoredPosition({t->anchoredPosition().x, y}); }, to, duration, snapping);
}

Tweener DOAnchorPos3D(RectTransform* t, const glm::vec3& to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOAnchorPos3D");
    return Value<glm::vec3>(
        t, [t] { return t->anchoredPosition3D(); }, [t](glm::vec3 p) { t->SetAnchoredPosition3D(p); }, to,
        duration, snapping);
}

Tweener DOSizeDelta(RectTransform* t, const glm::vec2& to, float duration, bool snapping) {
    if (!t) return detail::MissingTarget("DOSizeDelta");
    return Value<glm::vec2>(
        t, [t] { return t->sizeDelta(); }, [t](glm::vec2 s) { t->SetSizeDelta(s); }, to, duration, snapping);
}

Tweener DOFillAmount(Image* image, float to, float duration) {
    if (!image) return detail::MissingTarget("DOFillAmount");
    // Snapping is off, as rounding would leave only whole numbers for the fill.
    return Value<float>(
        image, [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, to,
        duration, false);
}

Tweener DOFade(CanvasGroup* group, float toAlpha, float duration) {
    if (!group) return detail::MissingTarget("DOFade");
    return Value<float>(
        group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, toAlpha, duration,
        false);
}

Tweener DOValue(Slider* slider, float to, float duration, bool snapping) {
    if (!slider) return detail::MissingTarget("DOValue");
    return Value<float>(
        slider, [slider] { return slider->value(); }, [slider](float v) { slider->SetValue(v); }, to, duration,
        snapping);
}

Tweener DOText(Text* text, const std::string& to, float duration, bool richText) {
    if (!text) return detail::MissingTarget("DOText");
    // Strings have no difference or scale for ValueOps to work with, so the helper above does not
    // fit. ToText receives only accessors, which is why the target is set afterwards.
    return Tweens::ToText([text] { return text->text(); }, [text](std::string s) { text->SetText(s); }, to,
                          duration, richText)
        .SetTarget(text);
}

}  // namespace engine
