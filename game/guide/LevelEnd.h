#pragma once
// The departure's camera flight: on "EventGameOver" the main camera flies to
// the ship's cockpit and hands over to the cutscene ship. Nothing in the
// game raises that event; a scene that wires it gets the flight.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class LevelEnd : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Transform> center;
    engine::Ref<engine::Transform> airShip;

    void Init();
    void GameOver();
    void AdjustCamera();
    void OnStepOver();
    void OnDestroy() override;

private:
    bool subscribed = false;
    // Ends with the move; killed first so that it does not undo the field of view set after it.
    engine::Tweener fovTween;
};

}  // namespace game
