/*
 * Makes a spaceman fight: Update chooses a target, flies towards it and starts the attack
 * animation, whose "Atk" event then fires the bullet. A fight begins when the player picks an
 * enemy or when an enemy hits him while he is in another state; both store the target first and
 * then call ReadyBattle. Health lives in the shared SpacemanInfo record, and a hit that empties it
 * moves the machine to DieState. OnEnter and DoAfterLeaving switch jets, gun and health bar on and
 * off as a pair.
 */
#include "game/hangar/BattleState.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/core/TimeManager.h"
#include "game/core/Tool.h"
#include "game/hangar/Enemy.h"
#include "game/hangar/EnemyManager.h"
#include "game/hangar/WarBullets.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"
#include "game/station/roles/RoleCanvas.h"
#include "game/station/roles/SpacemanStates.h"

namespace game {

void BattleState::VisitFields(engine::Visitor& v) {
    BaseFSMState::VisitFields(v);
    v("shootPos", shootPos);
    v("beShootPos", beShootPos);
}

void BattleState::Awake() {
    BaseFSMState::Awake();
    spaceMan = engine::Ref<SpaceMan>(GetComponent<SpaceMan>());
    if (engine::Transform* g = Tool::FindChild(transform(), "Gun")) {
        gun = engine::Ref<engine::GameObject>(g->gameObject());
        g->gameObject()->SetActive(false);
    }
    for (engine::Transform* t : Tool::FindChildList(transform(), "pengqi")) gasList.emplace_back(t);
    if (auto* c = GetComponentInChildren<RoleCanvas>(true)) {
        canvas = engine::Ref<RoleCanvas>(c);
        c->Init();
        c->SetGreenBlood();
    }
    LoadBulletTemplate();
    // The flag pairs this registration with the removal in OnDestroy, so a second Awake cannot
    // register the handler twice.
    if (!listening) {
        listening = true;
        EventManager::Instance()->AddEvent("AssignEnemy", this, &BattleState::OnAssignEnemy, EventOrderEnum::First);
    }
}

void BattleState::OnDestroy() {
    BaseFSMState::OnDestroy();
    if (!listening) return;
    listening = false;
    EventManager::Instance()->DelEvent("AssignEnemy", this, &BattleState::OnAssignEnemy);
}

void BattleState::LoadBulletTemplate() {
    if (!bulletTemplate) bulletTemplate = engine::Resources::Load<engine::PrefabAsset>(BulletPath);
}

// The record is cached once SpaceMan has one. Until then each call tries again and may return
// null, so callers must check.
std::shared_ptr<SpacemanInfo> BattleState::Info() {
    if (!info)
        if (SpaceMan* man = spaceMan.get()) info = man->Info;
    return info;
}

float BattleState::AtkNum() {
    auto i = Info();
    return i ? static_cast<float>(i->atk) : 0;
}

float BattleState::Blood() {
    auto i = Info();
    return i ? i->blood : 0;
}

// The predicate returns true for candidates to skip. It skips none here because the list is meant
// to hold living enemies already.
Enemy* BattleState::GetNearEnemy() {
    return NearestTo(transform()->position(), EnemyManager::Instance()->GetAliveEnemyList(), [](Enemy*) { return false; });
}

void BattleState::SetEnemy(Enemy* e) { enemy = engine::Ref<Enemy>(e); }

void BattleState::ShowGas() {
    for (const auto& g : gasList)
        if (engine::Transform* t = g.get()) t->gameObject()->SetActive(true);
}

void BattleState::HideGas() {
    for (const auto& g : gasList)
        if (engine::Transform* t = g.get()) t->gameObject()->SetActive(false);
}

void BattleState::OnEnter(const StateArgsList&) {
    auto i = Info();
    // A man without health gets no gun, jets or bar, even if the state is entered.
    if (!i || i->blood <= 0) return;
    ShowGas();
    if (engine::GameObject* g = gun.get()) g->SetActive(true);
    if (RoleCanvas* c = canvas.get()) c->ShowHeadInfo(RoleHeadInfoEnum::Blood, {i->blood, i->totalBlood});
}

// Runs without a health check, unlike OnEnter, because death is also a way out of this state and
// the gear must be put away then too.
void BattleState::DoAfterLeaving(BaseFSMState*) {
    HideGas();
    if (engine::GameObject* g = gun.get()) g->SetActive(false);
    if (RoleCanvas* c = canvas.get()) c->HideHeadInfo(RoleHeadInfoEnum::Blood);
    if (SpaceMan* man = spaceMan.get()) man->OverBattle();
}

void BattleState::Update() {
    if (!IsCurrent()) return;
    SpaceMan* man = spaceMan.get();
    auto i = Info();
    if (!man || !i) return;
    Enemy* target = enemy.get();
    // A lost or dead target costs one frame: a new one is stored now and acted on in the next
    // Update. If there is none, the man goes idle.
    if (!target || target->Blood() <= 0) {
        enemy = engine::Ref<Enemy>(GetNearEnemy());
        if (!enemy)
            if (FSMSystem* fsm = fsmSystem.get()) fsm->Transition<IdleState>();
        return;
    }
    const glm::vec3 at = target->transform()->position();
    transform()->LookAt(at);
    const glm::vec3 d = at - transform()->position();
    const float range = static_cast<float>(i->atkDistance);
    // Comparing squares avoids a square root. With atkDistance 5 and an offset of (3, 0, 4), 9 +
    // 16 = 25 is not above 25, so he shoots; one step further out he flies.
    if (glm::dot(d, d) <= range * range) {
        // This only asks for the animation. The shot itself waits for OnAnimationEvent, which
        // keeps it in time with the movement.
        man->PlayAni(SpacemanAniEnum::Atk);
    } else {
        man->PlayAni(SpacemanAniEnum::Fly);
        transform()->Translate(RoleManager::GetMoveDir(transform(), at) * i->moveSpeed * engine::Time::deltaTime(), true);
    }
}

void BattleState::OnAnimationEvent(engine::GameObject* obj, std::string anim) {
    if (obj != gameObject() || anim != "Atk") return;
    // The target may have been destroyed since the animation began, in which case no shot is
    // fired.
    if (Enemy* e = enemy.get()) Atk(e->transform());
}

void BattleState::Atk(engine::Transform* target) {
    RoleManager::Instance()->PlayShootSound();
    std::shared_ptr<engine::PrefabAsset> tpl = bulletTemplate;
    engine::GameObject* go = PoolManager::Instance()->GetItem(Bullet::SpacemanPool, [tpl]() -> engine::GameObject* {
        if (!tpl || !tpl->prefab) return nullptr;
        return engine::Instantiate(*tpl->prefab);
    });
    if (!go) {
        engine::Log::Error(std::string("BattleState: no bullet template \"") + BulletPath + "\"; the shot is skipped");
        return;
    }
    if (auto* bullet = go->GetComponent<Bullet>()) bullet->Launch(transform(), target);
}

void BattleState::OnAssignEnemy(Enemy* pressed) {
    auto i = Info();
    if (!i || i->blood <= 0) return;
    // The target is stored before ReadyBattle so that the first Update in battle uses the player's
    // choice, not the nearest enemy. A man already fighting simply changes target.
    enemy = engine::Ref<Enemy>(pressed);
    if (!IsCurrent())
        if (SpaceMan* man = spaceMan.get()) man->ReadyBattle();
}

bool BattleState::BeAttacked(engine::Transform* attacker) {
    auto i = Info();
    if (!i || i->blood <= 0) return false;
    IWarUnit* u = WarUnitOf(attacker);
    const float atk = u ? u->AtkNum() : 0;
    // The clamp stops health going below zero: 12 health and an attack of 20 give -8, which is
    // stored as 0.
    i->blood = std::clamp(i->blood - atk, 0.0f, static_cast<float>(i->totalBlood));
    if (RoleCanvas* c = canvas.get()) c->ShowHeadInfo(RoleHeadInfoEnum::Blood, {i->blood, i->totalBlood});
    // Only the displayed number is rounded, with halves going to the even side: an attack of 2.5
    // shows -2 while the record loses the full 2.5.
    RoleManager::Instance()->ShowBloodText(static_cast<float>(-RoundHalfEven(atk)), beShootPos.get());
    // Death is handled before the counter-attack below, so a man who has just died is not sent
    // into battle.
    if (i->blood <= 0) {
        i->dieTime = TimeManager::Instance()->CurNetTime().Ticks();
        if (FSMSystem* fsm = fsmSystem.get()) fsm->Transition<DieState>();
        return true;
    }
    if (!IsCurrent()) {
        // Outside battle he turns on whoever hit him. An attacker without an Enemy component
        // leaves the target empty, and Update then looks for the nearest one.
        enemy = engine::Ref<Enemy>(attacker ? attacker->gameObject()->GetComponent<Enemy>() : nullptr);
        if (SpaceMan* man = spaceMan.get()) man->ReadyBattle();
    }
    return true;
}

}  // namespace game
