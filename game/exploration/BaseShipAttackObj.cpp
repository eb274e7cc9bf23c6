/*
 * Gives lockable objects their range check, hit flash, health bar and debuffs, built on the
 * references that Init takes. The object's two queue flags and the ship's two queues describe one
 * state, so leaving a range changes both in the same step. Init has to run first: without
 * shipAttack the range check does nothing, and without proprety the bar gets no numbers.
 */
#include "game/exploration/BaseShipAttackObj.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/exploration/RiskLayer.h"
#include "game/exploration/RiskShipManager.h"
#include "game/exploration/ShipAttack.h"
#include "game/ui/BloodCanvas.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseShipAttackObj);

void BaseShipAttackObj::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("flicker", flicker);
}

void BaseShipAttackObj::Init() {
    // The ship is looked up only here, so a later change of ship goes unnoticed until Init runs
    // again.
    engine::GameObject* ship = RiskShipManager::HasInstance() ? RiskShipManager::Instance()->CurShip.get() : nullptr;
    shipAttack = ship ? ship->GetComponent<ShipAttack>() : nullptr;
    proprety = GetComponent<MonsterProprety>();
    if (MonsterProprety* p = proprety.get()) p->totalBlood = p->blood;
}

void BaseShipAttackObj::Update() { CheckAttackQueue(); }

void BaseShipAttackObj::CheckAttackQueue() {
    ShipAttack* attack = shipAttack.get();
    if (!attack) return;
    // One queue is checked per call, the recent one first. An object that leaves both ranges at
    // once drops out of the recent queue in this frame and out of the far queue in the next.
    const bool recent = isInRecentAttackQueue;
    if (!recent && !isInFarAttackQueue) return;
    engine::SphereCollider* range = recent ? attack->recentSphereCollider.get() : attack->farSphereCollider.get();
    engine::Collider* own = GetComponent<engine::Collider>();
    // A missing collider on either side counts as having left the range.
    if (range && own && own->bounds().Intersects(range->bounds())) return;
    attack->RemoveObj(transform(), recent ? attack->attackRecentQueue : attack->attackFarQueue);
    if (recent)
        isInRecentAttackQueue = false;
    else
        isInFarAttackQueue = false;
}

void BaseShipAttackObj::Hurt(int32_t) {
    if (engine::Animator* a = flicker.get()) a->Play("Hurt", 0, 0);
}

void BaseShipAttackObj::ShowBlood() {
    // The bar is made on the first call and reused after that. Without the layer nothing is logged
    // and the next call tries again.
    if (!bloodCanvas) {
        RiskLayer* layer = UIManager::HasInstance() ? UIManager::Instance()->GetLayer<RiskLayer>() : nullptr;
        auto asset = layer ? engine::Resources::Load<engine::PrefabAsset>(BloodPath) : nullptr;
        if (asset && asset->prefab) {
            if (engine::GameObject* bar = engine::Instantiate(*asset->prefab, layer->transform())) {
                bloodCanvas = bar->GetComponent<BloodCanvas>();
                if (BloodCanvas* c = bloodCanvas.get()) c->Init(transform());
            }
        } else if (layer) {
            engine::Log::Error(std::string("BaseShipAttackObj: the health bar \"") + BloodPath + "\" cannot be loaded");
        }
    }
    BloodCanvas* bar = bloodCanvas.get();
    MonsterProprety* p = proprety.get();
    if (bar && p) bar->UpdateBlood(static_cast<float>(p->blood), static_cast<float>(p->totalBlood), 2);
}

void BaseShipAttackObj::SetDeBuff(const DeBuffParams& deBuffParams) {
    auto it = deBuffDict.find(deBuffParams.type);
    // A type has one debuff component at a time, and a repeat only refreshes it. An entry whose
    // component is gone counts as none and is replaced below.
    if (it != deBuffDict.end() && it->second) {
        it->second->RefreshDeBuff(deBuffParams);
        return;
    }
    DeBuff* buff = gameObject()->AddComponent<DeBuff>();
    buff->Init(this);
    buff->RefreshDeBuff(deBuffParams);
    deBuffDict[deBuffParams.type] = buff;
}

void BaseShipAttackObj::OverAllDeBuff() {
    // The entries stay in the map; SetDeBuff later tells by the reference whether a component is
    // still there.
    for (auto& [type, buff] : deBuffDict)
        if (DeBuff* b = buff.get()) b->OverDeBuff();
}

void BaseShipAttackObj::SetAloneProperty(MonsterProprety*) {}

void BaseShipAttackObj::SetMonsterProperty(MonsterProprety* curProperty) {
    MonsterProprety* own = proprety.get();
    if (!curProperty || !own) return;
    own->atk = curProperty->atk;
    own->blood = curProperty->blood;
    own->lockRange = curProperty->lockRange;
    own->attackTime = curProperty->attackTime;
    own->seekSpeed = curProperty->seekSpeed;
    own->skillTriggerRange = curProperty->skillTriggerRange;
    // Comes last, so a kind's override finds the shared numbers already copied.
    SetAloneProperty(curProperty);
}

}  // namespace game
