/*
 * Rounds the war's numbers and builds a building's health bar once its template has loaded,
 * handing it back through the caller's slot.
 */
#include "game/hangar/WarCanvas.h"

#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/res/ResManager.h"
#include "game/hangar/WarUnit.h"
#include "game/station/roles/RoleCanvas.h"

namespace game {

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int32_t RoundHalfEven(float value) {
    // std::nearbyint follows the current rounding mode, which is to nearest, ties to even.
    return static_cast<int32_t>(std::nearbyint(value));
}

void LoadWarCanvas(engine::Behaviour* owner, engine::Ref<BaseCanvas>& slot, const glm::vec3& offset) {
    engine::Ref<engine::Behaviour> self(owner);
    // A plain address, so the slot must be a member of the owner: the callback checks the owner's
    // life and nothing else.
    engine::Ref<BaseCanvas>* where = &slot;
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
        "Prefabs/Scene/Role/Canvas.prefab", [self, where, offset](std::shared_ptr<engine::PrefabAsset> asset) {
            // The slot lives in the owner: written only while the owner does.
            engine::Behaviour* o = self.get();
            if (!o || !asset || !asset->prefab) return;
            engine::GameObject* go = engine::Instantiate(*asset->prefab, o->transform());
            auto* canvas = go ? go->GetComponentInChildren<BaseCanvas>(true) : nullptr;
            if (!canvas) return;
            go->transform()->SetLocalPosition(offset);
            go->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
            // The slot is filled after these two calls, so a bar found there is already
            // initialised and green.
            canvas->Init();
            canvas->SetGreenBlood();
            *where = engine::Ref<BaseCanvas>(canvas);
        });
}

}  // namespace game
