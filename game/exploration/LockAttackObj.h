#pragma once
// The lock-on reticle of the control layer: it opens over the ship's target
// and follows it on the screen; with no target, or a target switched off, it hides.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class LockAttackObj : public engine::Behaviour {
public:
    static constexpr float OpenTime = 0.5f;

    engine::Ref<engine::RectTransform> selfParent;
    engine::Ref<engine::RectTransform> self;
    engine::Ref<engine::Image> lockImg;
    engine::Ref<engine::Transform> attackObj;

    void Awake() override;
    // The scale is not used.
    void ResetAttackObj(engine::Transform* target, float scale);
    void LockAni();
    void RemoveAttackObj();
    void Update() override;
    void VisitFields(engine::Visitor& v) override;

private:
    void StopTweens();
};

}  // namespace game
