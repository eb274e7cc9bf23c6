/*
 * Drives a pirate from target to target until it dies or gets home. It looks for a turret first,
 * then for an accumulator, and retreats when neither is found; a building or spaceman in range
 * moves it to the attack state, which returns to the turret search once its target is dead. Each
 * Update first asks IsCurrent, so a state that is not the active one does nothing. Retreat and
 * death both end in EnemyManager's check for the end of the wave.
 */
#include "game/hangar/EnemyStates.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/CoroutineManager.h"
#include "game/core/GameMgr.h"
#include "game/core/Tool.h"
#include "game/hangar/Enemy.h"
#include "game/hangar/EnemyManager.h"
#include "game/station/RoleData.h"

namespace game {

ENGINE_REGISTER_CLASS(EnemyIdleState);
ENGINE_REGISTER_CLASS(EnemyFindAtkBuildState);
ENGINE_REGISTER_CLASS(EnemyFindElectricBuildState);
ENGINE_REGISTER_CLASS(EnemyAtkState);
ENGINE_REGISTER_CLASS(EnemyRetreatState);
ENGINE_REGISTER_CLASS(EnemyDieState);

namespace {
float DistSq(engine::Transform* a, const glm::vec3& b) {
    const glm::vec3 d = a->position() - b;
    return glm::dot(d, d);
}
// The range is squared to match DistSq, so no square root is needed: a range of 10 compares as
// 100. Without Info the range is 0.
float RangeSq(const Enemy* e) {
    const float r = e && e->Info ? static_cast<float>(e->Info->atkDistance) : 0;
    return r * r;
}
}  // namespace

// ---- idle ----

void EnemyIdleState::OnEnter(const StateArgsList&) {
    if (auto* e = GetComponent<Enemy>()) e->PlayAni(EnemyAniEnum::Stand);
}

// ---- the two find states ----

void EnemyFindBuildState::Awake() {
    BaseFSMState::Awake();
    enemyComponent = engine::Ref<Enemy>(GetComponent<Enemy>());
}

void EnemyFindBuildState::EnterFind() {
    isLookAtBuild = false;
    if (Enemy* e = enemyComponent.get()) e->PlayAni(EnemyAniEnum::Fly);
}

void EnemyFindBuildState::LeaveFind() { ClearTarget(); }

void EnemyFindBuildState::Update() {
    Enemy* e = enemyComponent.get();
    engine::Transform* build = Target();
    if (!IsCurrent() || !build || !e) return;
    if (!isLookAtBuild) {
        isLookAtBuild = true;
        engine::Ref<EnemyFindBuildState> self(this);
        // The turn takes half a second and may outlast the state, so it stops itself once another
        // state is current; otherwise it would pull against that state's own LookAt.
        lookAtTween = engine::DOLookAt(e->transform(), build->position(), 0.5f).SetOwner(this).OnUpdate([self] {
            if (self && !self->IsCurrent()) self->lookAtTween.Kill();
        });
    }
    FSMSystem* fsm = fsmSystem.get();
    if (engine::Transform* man = EnemyManager::Instance()->GetNearestSpaceman(e->transform());
        man && DistSq(e->transform(), man->position()) <= RangeSq(e)) {
        if (fsm) fsm->Transition<EnemyAtkState>({std::make_shared<EnemyAtkArgs>(man, WarUnitEnum::Spaceman)});
        return;
    }
    // The distance is taken before the step, so the attack starts one update after the pirate
    // comes into range. With a range of 10, an update that starts at 10.2 only flies, and the next
    // one, starting at 9.8, also changes state.
    const float d = DistSq(e->transform(), build->position());
    e->FlyStep(build->position());
    if (d < RangeSq(e) && fsm) fsm->Transition<EnemyAtkState>({std::make_shared<EnemyAtkArgs>(build, TargetType())});
}

void EnemyFindAtkBuildState::OnEnter(const StateArgsList&) {
    EnterFind();
    Enemy* e = enemyComponent.get();
    // The turret is chosen only on entry. If its health runs out on the way, EnemyAtkState finds
    // it dead on arrival and sends the pirate back here to choose again.
    atkBuild = e ? e->FindNearestAliveAtkBuild() : nullptr;
    if (!atkBuild)
        if (FSMSystem* fsm = fsmSystem.get()) fsm->Transition<EnemyFindElectricBuildState>();
}

void EnemyFindAtkBuildState::DoAfterLeaving(BaseFSMState*) { LeaveFind(); }

void EnemyFindElectricBuildState::OnEnter(const StateArgsList&) {
    EnterFind();
    Enemy* e = enemyComponent.get();
    electricBuild = e ? e->FindNearestElectricBuild() : nullptr;
    if (!electricBuild)
        if (FSMSystem* fsm = fsmSystem.get()) fsm->Transition<EnemyRetreatState>();
}

void EnemyFindElectricBuildState::DoAfterLeaving(BaseFSMState*) { LeaveFind(); }

// ---- attack ----

void EnemyAtkState::Awake() {
    BaseFSMState::Awake();
    enemyComponent = engine::Ref<Enemy>(GetComponent<Enemy>());
}

void EnemyAtkState::OnEnter(const StateArgsList& objs) {
    // Entering without arguments keeps the target of the last attack.
    if (!objs.empty()) atkArgs = FirstArgs<EnemyAtkArgs>(objs);
    if (atkArgs)
        if (Enemy* e = enemyComponent.get()) e->PlayAni(EnemyAniEnum::Atk);
}

void EnemyAtkState::Update() {
    Enemy* e = enemyComponent.get();
    if (!IsCurrent() || !atkArgs || !e) return;
    engine::Transform* target = atkArgs->target.get();
    if (!target || IsDeadUnit(target)) {
        if (FSMSystem* fsm = fsmSystem.get()) fsm->Transition<EnemyFindAtkBuildState>();
        return;
    }
    e->transform()->LookAt(target->position());
    // A target exactly at the limit counts as in range. Outside it the Fly animation replaces Atk
    // while the pirate catches up.
    if (DistSq(e->transform(), target->position()) > RangeSq(e)) {
        e->FlyStep(target->position());
        e->PlayAni(EnemyAniEnum::Fly);
    } else {
        e->PlayAni(EnemyAniEnum::Atk);
    }
}

void EnemyAtkState::OnAnimationEvent(engine::GameObject* obj, std::string anim) {
    // The shot is fired by the animation's event, not by Update, so its pace is that of the Atk
    // clip. Events of other objects are ignored.
    if (obj != gameObject() || anim != "Atk" || !atkArgs) return;
    if (Enemy* e = enemyComponent.get(); e && atkArgs->target) e->Atk(atkArgs->target.get());
}

// ---- retreat ----

void EnemyRetreatState::Awake() {
    BaseFSMState::Awake();
    enemyComponent = engine::Ref<Enemy>(GetComponent<Enemy>());
}

// No animation is started here: a pirate coming from EnemyFindElectricBuildState already had Fly
// started by EnterFind.
void EnemyRetreatState::OnEnter(const StateArgsList&) { engine::Log::Info("Enemy Retreat"); }

void EnemyRetreatState::Update() {
    Enemy* e = enemyComponent.get();
    if (!IsCurrent() || !e || !e->Info || e->Info->blood <= 0) return;
    const glm::vec3 home = e->Info->spawnPos;
    e->transform()->LookAt(home);
    const glm::vec3 offset = home - e->transform()->position();
    e->FlyStep(home);
    if (glm::dot(offset, offset) >= 1) return;
    if (FSMSystem* fsm = fsmSystem.get()) fsm->Transition<EnemyIdleState>();
    e->gameObject()->SetActive(false);
}

// Only the change to idle means the pirate got home; leaving for another state, such as death, is
// no retreat. The removal comes before the check because a restored wave ends on an empty
// enemyList.
void EnemyRetreatState::DoAfterLeaving(BaseFSMState* nextState) {
    if (!dynamic_cast<EnemyIdleState*>(nextState)) return;
    RoleData::Instance()->retreatEnemyNum += 1;
    EnemyManager* m = EnemyManager::Instance();
    m->RemoveEnemyFromList(enemyComponent.get());
    m->CheckRemainEnemyNum();
}

// ---- die ----

void EnemyDieState::OnEnter(const StateArgsList&) {
    Enemy* e = GetComponent<Enemy>();
    if (!e) return;
    e->PlayAni(EnemyAniEnum::Die);
    engine::Ref<Enemy> self(e);
    const float wait = Tool::GetAniClipLength(e->GetAnimator(), "die");
    // The pirate and the wait are passed as parameters, not captured: the lambda is a temporary
    // that is gone when the coroutine resumes, while parameters live in the coroutine's own frame.
    // The Ref is tested after the wait, as the pirate may have been destroyed meanwhile.
    CoroutineManager::Instance()->ExecuteOnce([](engine::Ref<Enemy> enemy, float seconds) -> engine::Routine {
        co_yield engine::WaitForSeconds(seconds);
        EnemyManager* m = EnemyManager::Instance();
        if (auto reward = m->GetEnemyReward())
            GameMgr::Instance()->GetReward(*reward, enemy ? enemy->transform() : nullptr, true);
        // The defeat is not counted in this state, so defeatEnemyNum has to be up to date before
        // the clip ends.
        m->CheckRemainEnemyNum();
        if (Enemy* d = enemy.get()) d->gameObject()->SetActive(false);
    }(self, wait));
}

}  // namespace game
