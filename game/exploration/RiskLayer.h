#pragma once
// The control layer over a running level: the stick, the lock-on marker, the
// guide level's tip panels, the low-hull alert and, for testers, fields that
// tune the level camera.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "game/exploration/Joystick.h"
#include "game/ui/BaseLayer.h"

namespace game {

enum class RiskTestUnitEnum : int32_t { CameraAddHeightRate = 0, CameraUpSpeed = 1, BulletTimeSpeed = 2 };

// A tester's field over one TestParams value. Shipped games keep it hidden
// and deaf: it works only while the setting "debug_tools" is true.
class RiskTestUnit : public engine::Behaviour {
public:
    engine::Ref<engine::InputField> inputField;
    RiskTestUnitEnum unitEnum = RiskTestUnitEnum::CameraAddHeightRate;

    void Init();
    void SetInitValue();
    // A text that is not a number leaves the value as it was.
    void OnInputEndEdit(const std::string& text);

    void VisitFields(engine::Visitor& v) override;
};

class RiskLayer : public BaseLayer {
public:
    engine::Ref<Joystick> joystick;
    // The lock-on marker over the ship's target.
    engine::Ref<engine::GameObject> lockImg;
    // One tip panel per guide-level step.
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> alertBox;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnHide() override;
};

}  // namespace game
