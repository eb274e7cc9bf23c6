/*
 * Keeps one figure of the preview rig visible at a time. Awake publishes the rig through GameMgr,
 * collects the figures once and switches the rig off; ShowRole and HideSelf then work on those
 * cached lists. A role id is an index into both lists.
 */
#include "game/station/roles/RenderSpacemans.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameMgr.h"

namespace game {

ENGINE_REGISTER_CLASS(RenderSpacemans);

void RenderSpacemans::Awake() {
    GameMgr::Instance()->renderSpaceman = engine::Ref<RenderSpacemans>(this);
    Init();
    HideSelf();
}

void RenderSpacemans::Init() {
    if (isInit) return;
    isInit = true;
    if (engine::Transform* bg = transform()->Find("BgSprite")) bgSprite = engine::Ref<engine::GameObject>(bg->gameObject());
    // Id 0 is child 3. The animator entry is added even when the component is missing, which keeps
    // both lists aligned.
    for (int32_t i = kFirstFigure; i < transform()->childCount(); ++i) {
        engine::Transform* figure = transform()->GetChild(i);
        roleList.emplace_back(figure);
        animatorList.emplace_back(figure->gameObject()->GetComponent<engine::Animator>());
    }
}

void RenderSpacemans::ShowRole(int32_t id, bool isShowBg) {
    gameObject()->SetActive(true);
    for (size_t i = 0; i < roleList.size(); ++i) {
        engine::Transform* figure = roleList[i].get();
        if (!figure) continue;
        // An id outside the list matches nothing and leaves every figure hidden. Clip names count
        // from one, so id 0 plays "Appear1".
        const bool shown = static_cast<int32_t>(i) == id;
        figure->gameObject()->SetActive(shown);
        if (shown)
            if (engine::Animator* animator = animatorList[i].get()) animator->Play("Appear" + std::to_string(id + 1));
    }
    if (engine::GameObject* bg = bgSprite.get()) bg->SetActive(isShowBg);
}

void RenderSpacemans::HideSelf() { gameObject()->SetActive(false); }

}  // namespace game
