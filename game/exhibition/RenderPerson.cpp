/*
 * Collects the figures once, publishes the rig through GameMgr and switches figures by index on
 * request.
 */
#include "game/exhibition/RenderPerson.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameMgr.h"

namespace game {

ENGINE_REGISTER_CLASS(RenderPerson);

void RenderPerson::Awake() {
    GameMgr::Instance()->RenderPerson = engine::Ref<RenderPerson>(this);
    Init();
    gameObject()->SetActive(false);
}

void RenderPerson::Init() {
    if (isInit) return;
    isInit = true;
    // Starts at 1 to pass over the rig's own child, so list index 0 is child 1.
    for (int32_t i = 1; i < transform()->childCount(); ++i) roleList.emplace_back(transform()->GetChild(i));
}

// An id outside the list turns every figure off but leaves the rig active.
void RenderPerson::ShowRole(int32_t id) {
    gameObject()->SetActive(true);
    for (size_t i = 0; i < roleList.size(); ++i)
        if (engine::Transform* figure = roleList[i].get()) figure->gameObject()->SetActive(static_cast<int32_t>(i) == id);
}

}  // namespace game
