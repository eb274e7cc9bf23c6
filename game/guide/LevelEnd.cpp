/*
 * Plays a five-second camera flight towards the cockpit and then switches to the end ship. Init
 * finds the objects and subscribes GameOver, which locks rotation and starts the flight in
 * AdjustCamera. The completion of the move, not a timer, calls OnStepOver, which swaps the objects
 * and starts the music. Init has to run first, since the event is not listened to before it.
 */
#include "game/guide/LevelEnd.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/guide/EndShip.h"
#include "game/station/buildings/BuildGlobal.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelEnd);

void LevelEnd::Init() {
    engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
    mainCamera = engine::Ref<engine::Camera>(cam ? cam->GetComponent<engine::Camera>() : nullptr);
    center = engine::Ref<engine::Transform>(transform()->Find("EndShip/jiashicang001"));
    airShip = engine::Ref<engine::Transform>(transform()->Find("AirShip"));
    // The flag keeps a second Init from subscribing again, and tells OnDestroy whether there is
    // anything to remove.
    if (!subscribed) EventManager::Instance()->AddEvent("EventGameOver", this, &LevelEnd::GameOver, EventOrderEnum::First);
    subscribed = true;
}

void LevelEnd::OnDestroy() {
    if (subscribed && EventManager::HasInstance()) EventManager::Instance()->DelEvent("EventGameOver", this, &LevelEnd::GameOver);
}

void LevelEnd::GameOver() {
    BuildGlobal::isCanRotate = false;
    AdjustCamera();
}

void LevelEnd::AdjustCamera() {
    engine::Camera* camera = mainCamera.get();
    // Without a main camera no move starts, so its completion never brings on the end ship either.
    if (!camera) return;
    engine::Transform* t = camera->transform();
    engine::Ref<engine::Transform> cam(t);
    engine::Ref<engine::Transform> cockpit = center;
    engine::Ref<LevelEnd> self(this);
    engine::DOMoveY(t, t->position().y, 4.0f);
    engine::DOMove(t, glm::vec3(-49.1f, 75.8f, -51.5f), 5.0f)
        .OnUpdate([cam, cockpit] {
            // The camera is aimed anew on each update because its direction to the cockpit changes
            // as it moves. Both references are tested each time, as either object may go during
            // the flight.
            if (cam && cockpit) cam->LookAt(cockpit->position());
        })
        .OnComplete([self] {
            if (self) self->OnStepOver();
        });
    fovTween = engine::DOFieldOfView(camera, 34.51588f, 5.0f);
}

void LevelEnd::OnStepOver() {
    fovTween.Kill(true);
    if (engine::Camera* camera = mainCamera.get()) camera->gameObject()->SetActive(false);
    if (engine::Transform* ship = airShip.get()) ship->gameObject()->SetActive(false);
    if (engine::Transform* t = transform()->Find("EndShip")) {
        // The end ship is made active before its Init runs.
        t->gameObject()->SetActive(true);
        if (EndShip* ship = t->gameObject()->GetComponent<EndShip>()) ship->Init();
    }
    if (engine::Camera* camera = mainCamera.get()) camera->SetFieldOfView(65);
    SoundManager::Instance()->Play("CUTSCENES_BGM2");
}

}  // namespace game
