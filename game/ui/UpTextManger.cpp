/*
 * Spawns a floating text in three steps: take an object from the pool, place it under the caller's
 * parent with its string, then tween it upward by 40 units over _floatTime seconds. The tween's
 * completion pushes the object back under the same key, so both spawners draw on one pool entry. A
 * reused object still carries its last text and position, which is why each spawn sets them anew
 * before starting the tween.
 */
#include "game/ui/UpTextManger.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/mesh/SpriteRenderer.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PoolManager.h"

namespace game {

ENGINE_REGISTER_CLASS(UpTextManger);

void UpTextManger::VisitFields(engine::Visitor& v) {
    MonoSingleton<UpTextManger>::VisitFields(v);
    v("_floatTime", _floatTime);
}

// The lambda builds a fresh instance from the prefab. A template that fails to load is logged and
// gives null, so both spawners test the result before they touch the transform.
engine::GameObject* UpTextManger::TakeText() {
    return PoolManager::Instance()->GetItem(PoolKey, []() -> engine::GameObject* {
        auto asset = engine::Resources::Load<engine::PrefabAsset>(TemplatePath);
        if (!asset || !asset->prefab) {
            engine::Log::Error(std::string("UpTextManger: the template \"") + TemplatePath + "\" cannot be loaded");
            return nullptr;
        }
        return engine::Instantiate(*asset->prefab);
    });
}

void UpTextManger::Swpan2DText(const std::string& str, engine::Transform* parent) {
    engine::GameObject* go = TakeText();
    if (!go) return;
    go->transform()->SetParent(parent, false);
    if (auto* text = go->GetComponent<engine::Text>()) text->SetText(str);
    go->transform()->SetLocalScale({1, 1, 1});
    auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
    if (!rect) return;
    // Must come before the tween: the end height is computed from the position read after this
    // reset, and a reused text would otherwise start where its last rise ended.
    rect->SetAnchoredPosition({0, 0});
    // The completion runs after this function has returned, so it captures this Ref by value.
    engine::Ref<engine::GameObject> obj(go);
    engine::DOAnchorPosY(rect, rect->localPosition().y + 40, _floatTime).OnComplete([obj] {
        PoolManager::Instance()->PushItem(PoolKey, obj.get(), 0);
    });
}

void UpTextManger::Swpan3DText(const std::string& str, engine::Transform* parent) {
    engine::GameObject* go = TakeText();
    if (!go) return;
    go->transform()->SetParent(parent, false);
    if (auto* mesh = go->GetComponentInChildren<engine::TextMesh>(true)) mesh->text = str;
    // Scatters texts up to 1.5 units to either side, so that several spawned together under one
    // parent seldom coincide. Setting y to 0 also undoes the previous rise.
    go->transform()->SetLocalPosition({engine::Random::Range(-1.5f, 1.5f), 0, 0});
    // Without a main camera the turn is skipped and the text keeps its rotation; it still rises
    // and returns to the pool.
    if (engine::Camera* cam = engine::Camera::main()) {
        const float w = static_cast<float>(engine::Screen::width() / 2);
        const float h = static_cast<float>(engine::Screen::height() / 2);
        go->transform()->LookAt(cam->ScreenToWorldPoint({w, 0, h}));
    }
    const glm::vec3 local = go->transform()->localPosition();
    engine::Ref<engine::GameObject> obj(go);
    engine::DOMoveY(go->transform(), local.y + 40, _floatTime).OnComplete([obj] {
        PoolManager::Instance()->PushItem(PoolKey, obj.get(), 0);
    });
}

}  // namespace game
