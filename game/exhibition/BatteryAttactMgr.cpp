/*
 * Gathers the turrets and the guns on their models, and starts or stops those guns together when a
 * raid calls for it. Init registers this object with CollectionMgr as its raid guns, so the calls
 * arrive through IRaidGuns. UpdateModelList must have run before AllAttack, because both starting
 * and stopping walk the list it builds. With MaterialBagkey set, a second set of guns found under
 * a scene object is driven alongside the turrets' own.
 */
#include "game/exhibition/BatteryAttactMgr.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/config/ConfigManager.h"
#include "game/exhibition/BatteryAttact.h"
#include "game/exhibition/VesionControl.h"

namespace game {

ENGINE_REGISTER_CLASS(BatteryAttactMgr);

namespace {
// The gun sits on the turret's model: the second child of the object's first.
BatteryAttact* GunOf(TurretArchitecture* turret) {
    engine::Transform* t = turret->transform();
    // The test runs left to right, so the first child is touched only once it is known to exist. A
    // null result means the model has no gun in that place.
    if (t->childCount() < 1 || t->GetChild(0)->childCount() < 2) return nullptr;
    return t->GetChild(0)->GetChild(1)->gameObject()->GetComponent<BatteryAttact>();
}
}  // namespace

void BatteryAttactMgr::TempInt() {
    tempDic.clear();
    engine::GameObject* group = engine::GameObject::Find("BatteryObj");
    if (!group) return;
    int32_t key = 1;
    for (engine::Transform* child : group->transform()->Children()) {
        auto* gun = child->gameObject()->GetComponentInChildren<BatteryAttact>(true);
        if (gun) gun->Init(key);
        // The key advances for every child, with or without a gun, so it always matches the
        // child's position. With guns on the first and third child, key 2 holds an empty ref,
        // which StartShoot and Stophpoot skip.
        tempDic[key++] = engine::Ref<BatteryAttact>(gun);
    }
}

void BatteryAttactMgr::StartShoot() {
    for (const auto& [key, ref] : tempDic)
        if (BatteryAttact* gun = ref.get()) {
            engine::Log::Info("开始射击");
            gun->StartAttack();
        }
}

void BatteryAttactMgr::Stophpoot() {
    for (const auto& [key, ref] : tempDic)
        if (BatteryAttact* gun = ref.get()) gun->StopAttack();
}

void BatteryAttactMgr::Init() {
    if (VesionControl::Instance()->MaterialBagkey) TempInt();
    mBatteryConfigs = ConfigManager::Instance().GetDatabase<BatteryConfigDatabase>();
    UpdateModelList();
    CollectionMgr::Instance()->SetRaidGuns(this);
}

void BatteryAttactMgr::OnDestroy() {
    // CollectionMgr would otherwise keep calling a destroyed object. Guns registered by someone
    // else since then are left in place.
    if (CollectionMgr::HasInstance() && CollectionMgr::Instance()->RaidGuns() == this)
        CollectionMgr::Instance()->SetRaidGuns(nullptr);
    MonoSingleton<BatteryAttactMgr>::OnDestroy();
}

void BatteryAttactMgr::UpdateModelList() {
    mTurretList.clear();
    mBatterDic.clear();
    for (BaseArchitecture* a :
         ArchitectureManager::Instance()->GetAllArchitectureData(static_cast<int32_t>(ArchitectureType::Turret)))
        if (auto* turret = dynamic_cast<TurretArchitecture*>(a)) mTurretList.emplace_back(turret);
    for (const auto& ref : mTurretList) {
        TurretArchitecture* turret = ref.get();
        if (!turret || !turret->architectureData) continue;
        // The first turret with an id wins, and a later one with the same id is ignored. A turret
        // without a gun still gets an entry, holding an empty ref, so ReadyGun returns null for
        // it.
        mBatterDic.try_emplace(turret->architectureData->id, engine::Ref<BatteryAttact>(GunOf(turret)));
    }
}

BatteryAttact* BatteryAttactMgr::ReadyGun(TurretArchitecture* turret) const {
    if (!turret || !turret->architectureInfo || !turret->architectureData) return nullptr;
    // Level 0 means not built yet, and isComplete is false while a build or upgrade runs.
    if (turret->architectureInfo->level <= 0 || !turret->architectureInfo->isComplete) return nullptr;
    auto it = mBatterDic.find(turret->architectureData->id);
    return it == mBatterDic.end() ? nullptr : it->second.get();
}

void BatteryAttactMgr::AllAttack() {
    if (VesionControl::Instance()->MaterialBagkey) StartShoot();
    for (const auto& ref : mTurretList)
        if (BatteryAttact* gun = ReadyGun(ref.get())) {
            // Each start passes the id again, so a gun that UpdateModelList has just picked up is
            // initialised before it fires.
            gun->Init(ref->architectureData->id);
            gun->StartAttack();
        }
}

void BatteryAttactMgr::StopAllAttack() {
    if (VesionControl::Instance()->MaterialBagkey) Stophpoot();
    for (const auto& ref : mTurretList)
        if (BatteryAttact* gun = ReadyGun(ref.get())) gun->StopAttack();
}

bool BatteryAttactMgr::IsUnlockBattery() {
    if (VesionControl::Instance()->MaterialBagkey) return true;
    // Level alone counts here. A turret at level 2 under an upgrade still unlocks raids, although
    // ReadyGun keeps its gun silent.
    for (const auto& ref : mTurretList)
        if (TurretArchitecture* t = ref.get(); t && t->architectureInfo && t->architectureInfo->level > 0) return true;
    return false;
}

TurretArchitecture* BatteryAttactMgr::Turret(int32_t id) const {
    for (const auto& ref : mTurretList)
        if (TurretArchitecture* t = ref.get(); t && t->architectureData && t->architectureData->id == id) return t;
    return nullptr;
}

int32_t BatteryAttactMgr::TurretRate(int32_t id) const {
    TurretArchitecture* t = Turret(id);
    // 0 stands for an unknown id or a turret without a current row, so a caller must not divide by
    // it unchecked.
    return t && t->rows.curData ? t->rows.curData->attackSpeed : 0;
}

int32_t BatteryAttactMgr::TurretHurt(int32_t id) const {
    if (VesionControl::Instance()->MaterialBagkey) return kVersionHurt;
    TurretArchitecture* t = Turret(id);
    if (!t || !t->rows.curData) return 0;
    engine::Log::Info("当前炮塔伤害" + std::to_string(t->rows.curData->hurt));
    return t->rows.curData->hurt;
}

int32_t BatteryAttactMgr::TurretLv(int32_t id) const {
    TurretArchitecture* t = Turret(id);
    return t && t->architectureInfo ? t->architectureInfo->level : 0;
}

}  // namespace game
