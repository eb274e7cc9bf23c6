/*
 * Fights for a turret during an assault: each frame Update reads the building's record, keeps or
 * seeks a target, turns towards it, and fires once the shared timer reaches the record's attack
 * speed. Atk chooses the muzzle effect and the projectile by level, then leaves the flight and the
 * damage to the bullet. The break callbacks move breakType between whole, mild and bad, swap the
 * fire and smoke effects and pass the state to the EnergyBuild on the same object. PlayAni drops
 * repeated requests, so Update can ask for a state every frame.
 */
#include "game/hangar/Turret.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/config/ConfigManager.h"
#include "game/core/PoolManager.h"
#include "game/core/Tool.h"
#include "game/hangar/Enemy.h"
#include "game/hangar/EnemyManager.h"
#include "game/station/RoleData.h"
#include "game/station/RoleManager.h"
#include "game/station/roles/RoleCanvas.h"

namespace game {

// These are callable by name: TurretMachine sends "OnLevelUp" after a finished upgrade. The cast
// turns the member inherited from the template base into a Turret member pointer.
ENGINE_REGISTER(Turret) {
    r.Method("OnSetConstructInfo", static_cast<void (Turret::*)()>(&Turret::OnSetConstructInfo));
    r.Method("OnLevelUp", &Turret::OnLevelUp);
}

void Turret::VisitFields(engine::Visitor& v) {
    BaseWarBuild::VisitFields(v);
    v("fireTemplateArr", fireTemplateArr);
    v("bulletTemplateArr", bulletTemplateArr);
}

void Turret::Awake() {
    turretMachine = engine::Ref<EnergyBuild>(GetComponent<EnergyBuild>());
    AddCanvas();
}

std::vector<std::shared_ptr<TurretInfo>>& Turret::SavedList() { return RoleData::Instance()->turretInfoList; }

// Rows are keyed by the level as text. Without a row the record stays untouched, so a failed
// lookup cannot leave half of a level's values in it.
bool Turret::TakeLevelRow(TurretInfo& record, int32_t level) {
    auto db = ConfigManager::Instance().GetDatabase<TurretConfigDatabase>();
    auto row = db ? db->GetDataByKey(std::to_string(level)) : nullptr;
    if (!row) return false;
    record.level = level;
    record.attack = row->attack;
    record.range = row->range;
    record.attackSpeed = row->attackSpeed;
    // Health and maximum are set together, so a level-up also refills a damaged turret.
    record.blood = record.totalBlood = static_cast<float>(row->blood);
    return true;
}

float Turret::AtkNum() {
    auto i = Info();
    return i ? static_cast<float>(i->attack) : 0;
}

// Searched on first use and again whenever the reference is empty. The result can be null, so
// callers need a fallback, as ShowAtkEffect has.
engine::Transform* Turret::ShootPos() {
    if (!shootPos) shootPos = Tool::FindChild(transform(), "ShootPos");
    return shootPos.get();
}

engine::Transform* Turret::BeShootPos() {
    if (!beShootPos) beShootPos = Tool::FindChild(transform(), "BeShootPos");
    return beShootPos.get();
}

// BeAttacked calls this on each hit that leaves the health above zero but at half or less; the
// early return keeps later hits from adding more fire effects.
void Turret::OnBreak() {
    if (breakType == BreakType::Mild) return;
    breakType = BreakType::Mild;
    AddFireEffect();
    if (EnergyBuild* m = turretMachine.get()) m->BreakMachine(BreakType::Mild);
}

// Update stops early once the state is Badly, so the muzzle effect and the attack animation have
// to be put to rest here.
void Turret::OnBuildDestroy() {
    if (breakType == BreakType::Badly) return;
    breakType = BreakType::Badly;
    HideCanvas();
    PushFireEffect();
    AddSmokeEffect();
    HideAtkEffect();
    PlayAni(TurretAniEnum::Stand);
    if (EnergyBuild* m = turretMachine.get()) m->BreakMachine(BreakType::Badly);
}

void Turret::OnMaintainOver() {
    if (breakType == BreakType::Full) return;
    breakType = BreakType::Full;
    // Healing skips a unit at zero health, so a finished repair relies on this refill to make a
    // destroyed turret usable again.
    if (auto i = Info()) i->blood = i->totalBlood;
    PushFireEffect();
    PushSmokeEffect();
    if (EnergyBuild* m = turretMachine.get()) m->BreakMachine(BreakType::Full);
    PlayAni(TurretAniEnum::Stand);
}

void Turret::OnNormal() {
    HideCanvas();
    // Undoes the turning done by LookAt and returns the turret to its resting direction.
    transform()->SetLocalEulerAngles(glm::vec3(0, 180, 0));
}

void Turret::OnLevelUp(int32_t level) {
    auto i = Info();
    if (!i || !TakeLevelRow(*i, level)) return;
    PlayAni(TurretAniEnum::Stand);
}

void Turret::Update() {
    // The building binds its saved record after creation: read it each frame.
    EnergyBuild* machine = turretMachine.get();
    constructInfo = machine ? machine->constructInfo : BuildingRecord();
    const auto& record = constructInfo;
    // An unbuilt turret, one with a job under way and a destroyed one neither aim nor fire.
    if (!record || record->level < 0 || record->isSendTask || breakType == BreakType::Badly) return;
    if (!EnemyManager::Instance()->isInAssaultEvent) return;
    const float dt = engine::Time::deltaTime();
    Enemy* target = enemy.get();
    if (!target || target->Blood() <= 0) {
        PlayAni(TurretAniEnum::Stand);
        timer += dt;
        // Without a living target the list is searched once per second. Subtracting 1 instead of
        // clearing keeps the surplus: 1.02 becomes 0.02.
        if (timer >= 1) {
            FindEnemy();
            timer -= 1;
        }
        return;
    }
    auto i = Info();
    if (!i || i->blood <= 0) return;
    timer += dt;
    transform()->LookAt(target->transform()->position());
    // attackSpeed is the wait between shots, so a larger value fires more slowly: with 2, a shot
    // is due every 2 seconds. The range is tested only when a shot is due; until then the turret
    // keeps turning after a target that has moved away.
    if (timer < i->attackSpeed) return;
    if (CheckEnemyInAtkDistance(target->transform())) {
        Atk(target->transform());
        timer -= i->attackSpeed;
    } else {
        // The timer is not reduced here, so a value already at 1 or more starts a new search on
        // the next frame.
        enemy = nullptr;
    }
}

// Takes the last entry whatever its distance; Update tests the range later. With no enemy left the
// turret stands down once, and isInWar, set by a shot or a hit taken, keeps that from repeating at
// every search.
void Turret::FindEnemy() {
    const std::vector<Enemy*> alive = EnemyManager::Instance()->GetAliveEnemyList();
    if (!alive.empty()) {
        enemy = engine::Ref<Enemy>(alive.back());
        return;
    }
    if (!isInWar) return;
    HideAtkEffect();
    OnNormal();
    isInWar = false;
}

bool Turret::CheckEnemyInAtkDistance(engine::Transform* target) {
    auto i = Info();
    if (!target || !i) return false;
    const glm::vec3 d = transform()->position() - target->position();
    // Comparing squares avoids a root, and the edge counts as inside: with range 5, an offset of
    // (3, 0, 4) gives 25 <= 25.
    return glm::dot(d, d) <= static_cast<float>(i->range) * static_cast<float>(i->range);
}

void Turret::Atk(engine::Transform* target) {
    isInWar = true;
    RoleManager::Instance()->PlayTurretShootSound();
    PlayAni(TurretAniEnum::Atk);
    auto i = Info();
    // There are three effect slots, so the index is held to 0..2: a level 5 turret uses index 2.
    const int32_t level = i ? std::clamp(i->level, 0, 2) : 0;
    ShowAtkEffect(level);
    const std::string path = level < static_cast<int32_t>(bulletTemplateArr.size()) ? bulletTemplateArr[level] : "";
    engine::GameObject* go = PooledFrom(BulletPool(level), path);
    if (!go) return;
    // The bullet gets the turret's own transform, through which the target later asks AtkNum for
    // the damage.
    if (auto* bullet = go->GetComponent<IBullet>()) bullet->Launch(transform(), target);
}

// Each level's effect is created on its first shot and afterwards only switched on and off.
// Effects of other levels are switched off, since the turret may have been raised since its last
// shot.
void Turret::ShowAtkEffect(int32_t turretLevel) {
    for (int32_t l = 0; l < 3; ++l) {
        if (l != turretLevel) {
            if (engine::GameObject* go = fireEffectArr[l].get()) go->SetActive(false);
            continue;
        }
        if (!fireEffectArr[l] && l < static_cast<int32_t>(fireTemplateArr.size())) {
            auto prefab = engine::Resources::Load<engine::PrefabAsset>(fireTemplateArr[l]);
            engine::Transform* at = ShootPos() ? ShootPos() : transform();
            if (prefab && prefab->prefab) {
                engine::GameObject* go = engine::Instantiate(*prefab->prefab, at);
                go->transform()->SetLocalPosition(glm::vec3(0));
                go->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
                fireEffectArr[l] = engine::Ref<engine::GameObject>(go);
            }
        }
        if (engine::GameObject* go = fireEffectArr[l].get()) go->SetActive(true);
    }
    isFireEffectShow = true;
}

void Turret::HideAtkEffect() {
    if (!isFireEffectShow) return;
    for (auto& e : fireEffectArr)
        if (engine::GameObject* go = e.get()) go->SetActive(false);
    isFireEffectShow = false;
}

// Looks for the parts under the first child whose name contains "BuildAfter". Barrel and Base must
// be direct children of that model; a missing part leaves an empty reference, which PlayAni skips.
void Turret::SetAnimator() {
    engine::Transform* model = nullptr;
    for (engine::Transform* ch : transform()->Children())
        if (ch->gameObject()->name().find("BuildAfter") != std::string::npos) {
            model = ch;
            break;
        }
    animatedModel = engine::Ref<engine::GameObject>(model ? model->gameObject() : nullptr);
    auto animatorAt = [](engine::Transform* t) -> engine::Animator* {
        return t ? t->gameObject()->GetComponent<engine::Animator>() : nullptr;
    };
    engine::Transform* barrel = nullptr;
    engine::Transform* base = nullptr;
    if (model)
        for (engine::Transform* ch : model->Children()) {
            if (!barrel && ch->gameObject()->name() == "Barrel") barrel = ch;
            if (!base && ch->gameObject()->name() == "Base") base = ch;
        }
    barrelAnimator = engine::Ref<engine::Animator>(animatorAt(barrel));
    baseAnimator = engine::Ref<engine::Animator>(animatorAt(base));
    energyAnimator = engine::Ref<engine::Animator>(animatorAt(model ? Tool::FindChild(model, "Energy") : nullptr));
}

// curAni starts as Stand, so a first request for Stand does nothing, not even the part lookup.
// Repeated shots at one target ask for "atk" only once.
void Turret::PlayAni(TurretAniEnum ani) {
    if (ani == curAni) return;
    // A new level brings a new model: its parts are looked up again.
    if (!animatedModel) SetAnimator();
    auto play = [](const engine::Ref<engine::Animator>& a, const char* state) {
        if (engine::Animator* anim = a.get()) anim->Play(state);
    };
    switch (ani) {
        case TurretAniEnum::Stand:
            play(barrelAnimator, "stand");
            play(baseAnimator, "stand");
            play(energyAnimator, "stand");
            break;
        // The base is left out here and stays in whatever state it was last given.
        case TurretAniEnum::Atk:
            play(barrelAnimator, "atk");
            play(energyAnimator, "atk");
            break;
        case TurretAniEnum::Born:
            play(barrelAnimator, "born");
            play(baseAnimator, "born");
            play(energyAnimator, "born");
            break;
    }
    curAni = ani;
}

}  // namespace game
