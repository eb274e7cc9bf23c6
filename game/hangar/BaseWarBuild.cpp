/*
 * Shows and recycles the effects of a building under attack. Fire, electric and smoke effects live
 * in slots as children of the building, from their Add call until the matching Push call returns
 * them to their pool. Explosion and debris have no slot: the call that takes them from the pool
 * also arranges their return. Each object comes through PooledFrom, so a template that cannot be
 * loaded costs only the effect.
 */
#include "game/hangar/BaseWarBuild.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/MonoUtility.h"
#include "game/core/PoolManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseWarBuild);

void BaseWarBuild::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("breakEffectTemplate", breakEffectTemplate);
    v("bombEffectTemplate", bombEffectTemplate);
    v("fireEffectPre", fireEffectPre);
    v("electricEffectPre", electricEffectPre);
    v("smokeEffectPre", smokeEffectPre);
}

// The pool receives a factory that loads and instantiates the template. The parent counts only
// when a new object is made, so callers that need a certain parent must set it themselves, as
// AddSingle does.
engine::GameObject* BaseWarBuild::PooledFrom(const std::string& pool, const std::string& path,
                                             engine::Transform* parent) {
    return PoolManager::Instance()->GetItem(pool, [path, parent]() -> engine::GameObject* {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
        if (!prefab || !prefab->prefab) {
            engine::Log::Error("war effect template \"" + path + "\" cannot be loaded");
            return nullptr;
        }
        return engine::Instantiate(*prefab->prefab, parent);
    });
}

void BaseWarBuild::AddSingle(engine::Ref<engine::GameObject>& slot, const char* pool, const std::string& path,
                             float height) {
    // A filled slot ends the call. Replacing its object would lose the only reference through
    // which PushSingle can return it.
    if (slot) return;
    engine::GameObject* go = PooledFrom(pool, path, transform());
    if (!go) return;
    // A reused object still has the parent and pose of its last use, so all are set again. The
    // quaternion has w first, which makes (1, 0, 0, 0) no rotation.
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPosition(glm::vec3(0, height, 0));
    go->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    slot = engine::Ref<engine::GameObject>(go);
}

void BaseWarBuild::PushSingle(engine::Ref<engine::GameObject>& slot, const char* pool) {
    // An empty slot is no error, so callers may push an effect that was never added.
    if (engine::GameObject* go = slot.get()) PoolManager::Instance()->PushItem(pool, go);
    slot = nullptr;
}

void BaseWarBuild::AddFireEffect() { AddSingle(fireEffect, FireEffectPool, fireEffectPre, 1.7f); }
void BaseWarBuild::PushFireEffect() { PushSingle(fireEffect, FireEffectPool); }
void BaseWarBuild::AddElectricEffect() { AddSingle(electricEffect, ElectricEffectPool, electricEffectPre, 0); }
void BaseWarBuild::PushElectricEffect() { PushSingle(electricEffect, ElectricEffectPool); }
void BaseWarBuild::AddSmokeEffect() { AddSingle(smokeEffect, SmokeEffectPool, smokeEffectPre, 1.7f); }
void BaseWarBuild::PushSmokeEffect() { PushSingle(smokeEffect, SmokeEffectPool); }

void BaseWarBuild::AddBombEffect() {
    engine::GameObject* go = PooledFrom(BombEffectPool, bombEffectTemplate);
    if (!go) return;
    go->transform()->SetPosition(transform()->position());
    PoolManager::Instance()->PushItem(BombEffectPool, go, 6);
}

void BaseWarBuild::AddBreakEffect(engine::Transform* beShootPos, float delay) {
    // The hit point can be destroyed during the delay, so it is held as a Ref and checked again
    // when the debris appears. The path is copied for the same reason: the callback then reads
    // nothing from this object.
    engine::Ref<engine::Transform> at(beShootPos);
    const std::string path = breakEffectTemplate;
    MonoUtility::Invoke(
        this,
        [at, path] {
            engine::GameObject* go = PooledFrom(BreakEffectPool, path);
            if (!go) return;
            if (engine::Transform* t = at.get()) go->transform()->SetPosition(t->position());
            PoolManager::Instance()->PushItem(BreakEffectPool, go, 3);
        },
        delay);
}

}  // namespace game
