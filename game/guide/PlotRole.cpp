/*
 * Shows and hides an effect on a role model on cue from its animation, and holds a separate
 * coroutine that unlocks a worker after a delay. Awake looks up the effect and its anchor once,
 * and OnAnimEvent, registered by name, uses both on later cues.
 */
#include "game/guide/PlotRole.h"

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/SoundManager.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"

namespace game {

ENGINE_REGISTER(PlotRole) { r.Method("OnAnimEvent", &PlotRole::OnAnimEvent); }
ENGINE_REGISTER_CLASS(PlotLoad);

namespace {
// Depth-first search below root, which is not tested itself. A child's descendants come before its
// next sibling, so among duplicate names the first in that order wins.
engine::Transform* FindDeep(engine::Transform* root, const std::string& name) {
    for (int32_t i = 0; i < root->childCount(); ++i) {
        engine::Transform* c = root->GetChild(i);
        if (c->gameObject()->name() == name) return c;
        if (engine::Transform* d = FindDeep(c, name)) return d;
    }
    return nullptr;
}
}  // namespace

void PlotRole::Awake() {
    knockEffectPos = engine::Ref<engine::Transform>(FindDeep(transform(), "EffectPos"));
    if (engine::Transform* t = transform()->Find("KnockEffect")) {
        knockEffect = engine::Ref<engine::GameObject>(t->gameObject());
        t->gameObject()->SetActive(false);
    }
}

void PlotRole::OnAnimEvent(const std::string& anim) {
    engine::GameObject* effect = knockEffect.get();
    if (!effect) return;
    if (anim == "PlayEffect") {
        // The anchor's position is read anew at each cue; without an anchor the effect plays where
        // it already stands.
        if (engine::Transform* at = knockEffectPos.get()) effect->transform()->SetPosition(at->position());
        effect->SetActive(true);
        SoundManager::Instance()->Play("Knock");
    } else if (anim == "PutEffect") {
        effect->SetActive(false);
    }
}

engine::Routine PlotLoad::CreateRole() {
    co_yield engine::WaitForSeconds(3.0f);
    if (SpaceMan* man = RoleManager::Instance()->UnlockSpaceman(1, glm::vec3(53, 10, 65))) man->SetCanWork();
}

}  // namespace game
