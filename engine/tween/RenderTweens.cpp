/*
 * Builds tweens for a camera's field of view and for material colours and floats. Each full
 * function checks its target, wraps a getter and a setter in lambdas, hands them to Tweens and
 * tags the result with the target's address. The shorter colour and fade overloads only fill in
 * the property name and forward, leaving the null check to the longer ones.
 */
#include "engine/tween/RenderTweens.h"

#include "engine/mesh/Material.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweeners.h"

namespace engine {

Tweener DOFieldOfView(Camera* camera, float to, float duration) {
    if (!camera) return detail::MissingTarget("DOFieldOfView");
    // Captures a bare pointer, unlike the material lambdas, so the tween does not keep the camera
    // alive.
    return Tweens::To<float>([camera] { return camera->fieldOfView(); },
                             [camera](float f) { camera->SetFieldOfView(f); }, to, duration)
        .SetTarget(camera);
}

Tweener DOColor(const std::shared_ptr<Material>& material, const Color& to, float duration) {
    return DOColor(material, to, "_Color", duration);
}

Tweener DOColor(const std::shared_ptr<Material>& material, const Color& to, const std::string& property,
                float duration) {
    if (!material) return detail::MissingTarget("DOColor");
    // Captured by value: the shared_ptr copies share ownership of the material, and the copied
    // name stays valid after the caller's string is gone.
    return Tweens::To<Color>([material, property] { return material->GetColor(property); },
                             [material, property](Color c) { material->SetColor(property, c); }, to, duration)
        .SetTarget(material.get());
}

Tweener DOFade(const std::shared_ptr<Material>& material, float toAlpha, float duration) {
    return DOFade(material, toAlpha, "_Color", duration);
}

Tweener DOFade(const std::shared_ptr<Material>& material, float toAlpha, const std::string& property,
               float duration) {
    if (!material) return detail::MissingTarget("DOFade");
    // Getter and setter carry the whole colour; only the goal is a lone alpha.
    return Tweens::ToAlpha([material, property] { return material->GetColor(property); },
                           [material, property](Color c) { material->SetColor(property, c); }, toAlpha, duration)
        .SetTarget(material.get());
}

Tweener DOFloat(const std::shared_ptr<Material>& material, float to, const std::string& property, float duration) {
    if (!material) return detail::MissingTarget("DOFloat");
    return Tweens::To<float>([material, property] { return material->GetFloat(property); },
                             [material, property](float f) { material->SetFloat(property, f); }, to, duration)
        .SetTarget(material.get());
}

}  // namespace engine
