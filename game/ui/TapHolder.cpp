/*
 * Puts a ring at the pointer on each press of mouse button 0. Update calls CreatTapEffect, which
 * loads the template on first use, takes a ring from the pool, places it under this object and
 * schedules its return to the pool. Awake has to run first, as it sets the rectangle and camera
 * that the position is worked out with.
 */
#include "game/ui/TapHolder.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/PoolManager.h"
#include "game/core/TimeManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(TapHolder);

void TapHolder::Awake() {
    rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    if (engine::Transform* cam = transform()->Find("UICamera"))
        uiCamera = engine::Ref<engine::Camera>(cam->gameObject()->GetComponent<engine::Camera>());
}

void TapHolder::Update() {
    if (engine::Input::GetMouseButtonDown(0)) CreatTapEffect();
}

void TapHolder::LoadTap() {
    // When Load gives null, tapTemplate stays null and the next press tries again.
    tapTemplate = engine::Resources::Load<engine::PrefabAsset>(TemplatePath);
    if (!tapTemplate || !tapTemplate->prefab)
        engine::Log::Error(std::string("TapHolder: the template \"") + TemplatePath + "\" cannot be loaded");
}

void TapHolder::CreatTapEffect() {
    if (!tapTemplate) LoadTap();
    std::shared_ptr<engine::PrefabAsset> tap = tapTemplate;
    engine::GameObject* go = PoolManager::Instance()->GetItem(PoolKey, [tap]() -> engine::GameObject* {
        return tap && tap->prefab ? engine::Instantiate(*tap->prefab) : nullptr;
    });
    if (!go) return;
    go->transform()->SetParent(transform(), false);
    glm::vec2 local(0.0f);
    const glm::vec3 mouse = engine::Input::mousePosition();
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        rectTransform.get(), {mouse.x, mouse.y}, UITool::CanvasCamera(rectTransform.get(), uiCamera.get()), local);
    // Position and scale are set on every use, since a ring from the pool may still carry those of
    // an earlier tap.
    go->transform()->SetLocalPosition({local, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    // Held as a Ref because the ring may be destroyed before the delayed call runs. PushItem has
    // to use the same key as GetItem, or the ring would not be found for reuse.
    engine::Ref<engine::GameObject> obj(go);
    TimeManager::Instance()->InvokeMethod(Callback<void()>([obj] {
        PoolManager::Instance()->PushItem(PoolKey, obj.get(), 0);
    }), 2, 0, 1);
}

}  // namespace game
