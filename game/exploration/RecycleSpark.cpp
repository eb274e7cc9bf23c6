/*
 * Gives its own object back to BulletManager after a coroutine wait of Delay seconds. Each reuse
 * needs its own RecycleSelf call to start the wait.
 */
#include "game/exploration/RecycleSpark.h"

#include "engine/core/ClassRegistry.h"
#include "game/exploration/BulletManager.h"

namespace game {

ENGINE_REGISTER_CLASS(RecycleSpark);

void RecycleSpark::RecycleSelf() { StartCoroutine(RecycleLater()); }

engine::Routine RecycleSpark::RecycleLater() {
    co_yield engine::WaitForSeconds(Delay);
    BulletManager::Instance()->RecycleBulletSpark(gameObject());
}

}  // namespace game
