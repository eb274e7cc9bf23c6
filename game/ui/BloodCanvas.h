#pragma once
// A health bar over a scene object: the fill drops at once, a white band
// follows it, and the bar hides itself when its show time runs out.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class BloodCanvas : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/Level/UiPre/Blood";

    engine::Ref<engine::Image> bloodFillImg;
    engine::Ref<engine::Image> bloodFillImgWhite;
    // Seconds left before the bar hides; -1 keeps it up.
    float recodeShowTime = 0;
    float offectY = 140;
    float offextX = 0;
    engine::Ref<engine::Transform> attackObj;
    engine::Ref<engine::RectTransform> self;
    engine::Ref<engine::RectTransform> selfParent;

    void Init(engine::Transform* tempAttackObj);
    // Shows the bar at curBlood / totalBlood for tempTime seconds (-1: until hidden).
    void UpdateBlood(float curBlood, float totalBlood, float tempTime);
    void HideBlood();
    void SetGreenBlood();

    void Update() override;
    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
