/*
 * Turns the circle image of a waiting layer by elapsed time, so its speed doesn't depend on the
 * frame rate; without that image the layer simply stands still.
 */
#include "game/operations/LoadAdLayer.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/core/Tool.h"

namespace game {

ENGINE_REGISTER_CLASS(LoadAdLayer);

void LoadAdLayer::InitProperty() {
    if (engine::Transform* t = Tool::FindChild(transform(), "CircleImg"))
        circleImg = engine::Ref<engine::Image>(t->gameObject()->GetComponent<engine::Image>());
}

void LoadAdLayer::Update() {
    // At 200 degrees per second, a frame of 0.02 s turns it by 4.
    if (engine::Image* circle = circleImg.get())
        circle->transform()->Rotate(glm::vec3(0, 0, -rotateSpeed * engine::Time::deltaTime()));
}

void LoadAdLayer::VisitFields(engine::Visitor& v) {
    BaseLayer::VisitFields(v);
    v("rotateSpeed", rotateSpeed);
}

}  // namespace game
