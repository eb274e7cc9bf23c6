#pragma once
// Shortcuts that tween UI parts: anchored positions and sizes, fill amounts,
// canvas-group alpha, slider values and typed text. Images and texts fade and
// colour through DOFade and DOColor (TransformTweens.h), as anything with a
// colour does.

#include <string>

#include <glm/glm.hpp>

#include "engine/tween/TransformTweens.h"

namespace engine {

class CanvasGroup;
class Image;
class RectTransform;
class Slider;
class Text;

Tweener DOAnchorPos(RectTransform* t, const glm::vec2& to, float duration, bool snapping = false);
Tweener DOAnchorPosX(RectTransform* t, float to, float duration, bool snapping = false);
Tweener DOAnchorPosY(RectTransform* t, float to, float duration, bool snapping = false);
Tweener DOAnchorPos3D(RectTransform* t, const glm::vec3& to, float duration, bool snapping = false);
Tweener DOSizeDelta(RectTransform* t, const glm::vec2& to, float duration, bool snapping = false);

Tweener DOFillAmount(Image* image, float to, float duration);
Tweener DOFade(CanvasGroup* group, float toAlpha, float duration);
Tweener DOValue(Slider* slider, float to, float duration, bool snapping = false);
// Types `to` into the label over the duration (linear unless eased);
// with richText, tags appear whole.
Tweener DOText(Text* text, const std::string& to, float duration, bool richText = true);

}  // namespace engine
