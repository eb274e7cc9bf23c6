/*
 * Waits Delay seconds in a coroutine, then gives its own object back to MonsterManager. The wait
 * starts only when RecycleSelf is called, so each reuse needs a new call.
 */
#include "game/exploration/RecycleDieEffect.h"

#include "engine/core/ClassRegistry.h"
#include "game/exploration/MonsterManager.h"

namespace game {

ENGINE_REGISTER_CLASS(RecycleDieEffect);

void RecycleDieEffect::RecycleSelf() { StartCoroutine(RecycleLater()); }

engine::Routine RecycleDieEffect::RecycleLater() {
    co_yield engine::WaitForSeconds(Delay);
    MonsterManager::Instance()->RecycleDieEffect(gameObject());
}

}  // namespace game
