#pragma once
// The teaching station's platform: a spaceman walks the work positions and
// repairs its three parts, the plot dialog's bubble leading from one to the
// next; the last repair shows the granaries.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/guide/GuideManager.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class UnLockArea : public engine::Behaviour {
public:
    // Template values.
    engine::Ref<engine::Transform> role;
    engine::Ref<engine::Animator> roleAni;
    engine::Ref<engine::Transform> points, goods, worns, wornSubstrate;
    int32_t stepCount = 0;
    int32_t unlockPart = 0;
    glm::vec3 rolePos{14, 7, 33};

    void Awake() override;
    void OnDestroy() override;
    void StartRepair();
    void StartShowBubble();
    void LiangCang(bool isActive);
    void VisitFields(engine::Visitor& v) override;

private:
    void RoleMove(engine::Transform* target);
    engine::Routine Working();
    // Places the repair bubble over the next position once the plot dialog is there.
    engine::Routine ShowBubble(float wait);
    engine::Transform* Point(int32_t idx) const;
    void OnEventGuideSubStepOver(GuideMainStep /*main*/, int32_t /*step*/) {}
};

}  // namespace game
