#pragma once
// The on-screen stick of a level run: it shows up where the finger presses,
// announces a direction and a strength every frame while held, and after the
// release keeps announcing the last direction with a strength that fades to
// 0 over RiskGlobal::inertiaTime, so the ship glides to a stop.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace game {

class Joystick : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    float maxRadius = 100;
    engine::Ref<engine::RectTransform> backGround;
    engine::Ref<engine::RectTransform> handle;
    engine::Ref<engine::RectTransform> direction;
    glm::vec2 joystickValue{0, 0};
    // Glide time left; below 0 when no glide runs.
    float inertanceTime = 0;
    // Touched since the control layer was last hidden.
    bool isStart = false;

    bool ISDraging() const { return mDraging; }
    void StopOption() { isStart = false; }
    void UpdateDiretionArrow(glm::vec2 offset);

    void Awake() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Hidden with a finger down (another finger left the level): that
    // finger's release never reaches a hidden stick, so it lets go now.
    void OnDisable() override;

    void VisitFields(engine::Visitor& v) override;

private:
    void FindParts();
    void LetGo();
    bool mDraging = false;
};

}  // namespace game
