#pragma once
// Shortcuts that tween a camera's field of view and material properties.
// A material tween keeps its material alive until it ends.

#include <memory>
#include <string>

#include "engine/tween/TransformTweens.h"

namespace engine {

class Camera;
class Material;

Tweener DOFieldOfView(Camera* camera, float to, float duration);

// "_Color" unless another property is named.
Tweener DOColor(const std::shared_ptr<Material>& material, const Color& to, float duration);
Tweener DOColor(const std::shared_ptr<Material>& material, const Color& to, const std::string& property,
                float duration);
Tweener DOFade(const std::shared_ptr<Material>& material, float toAlpha, float duration);
Tweener DOFade(const std::shared_ptr<Material>& material, float toAlpha, const std::string& property,
               float duration);
Tweener DOFloat(const std::shared_ptr<Material>& material, float to, const std::string& property, float duration);

}  // namespace engine
