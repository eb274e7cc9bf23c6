/*
 * Returns a pooled effect to its manager after a fixed delay: RecycleSelf starts a coroutine that
 * waits and then calls the subclass's Recycle, which picks the bullet or the monster manager.
 */
#include "game/exploration/DelayedRecycle.h"

#include "engine/core/ClassRegistry.h"
#include "game/exploration/BulletManager.h"
#include "game/exploration/MonsterManager.h"

namespace game {

ENGINE_REGISTER_CLASS(RecycleSpark);
ENGINE_REGISTER_CLASS(RecycleDieEffect);

void DelayedRecycle::RecycleSelf() { StartCoroutine(RecycleLater()); }

engine::Routine DelayedRecycle::RecycleLater() {
    co_yield engine::WaitForSeconds(Delay);
    Recycle();
}

void RecycleSpark::Recycle() { BulletManager::Instance()->RecycleBulletSpark(gameObject()); }

void RecycleDieEffect::Recycle() { MonsterManager::Instance()->RecycleDieEffect(gameObject()); }

}  // namespace game
