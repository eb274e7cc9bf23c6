/*
 * Passes the mine's titanium to the game manager when the ship enters its trigger, then destroys
 * the mine.
 */
#include "game/exploration/TitaniumMine.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameMgr.h"

namespace game {

ENGINE_REGISTER_CLASS(TitaniumMine);

void TitaniumMine::VisitFields(engine::Visitor& v) {
    BaseGoods::VisitFields(v);
    v("titaniumCount", titaniumCount);
}

void TitaniumMine::OnTriggerEnter(engine::Collider* other) {
    if (isCollected || !other || !other->gameObject()->CompareTag("Ship")) return;
    // Marks the mine as taken, so another trigger before it is gone pays nothing.
    isCollected = true;
    GameMgr::Instance()->UpdateTitanium(titaniumCount);
    engine::Object::Destroy(gameObject());
}

}  // namespace game
